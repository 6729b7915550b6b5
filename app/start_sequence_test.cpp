#include "app/start_sequence.h"

#include <gtest/gtest.h>

#include "app/test_module.h"
#include "gui/application.h"
#include "gui/failure.h"
#include "gui/form.h"
#include "gui/picture.h"
#include "tests/support/fake_backend.h"
#include "ui/QarvelMain.h"

namespace qarvel {
namespace {

// Looks at the main window when the loop first shows it.
class WatchingBackend : public TFakeBackend {
 public:
  void SetApplicationTitle(std::string_view title) override { titles.emplace_back(title); }
  void Realize(TForm& form) override {
    realized = form.Name();
    logo_read = FormQarvel != nullptr && !FormQarvel->Image1->Picture().Empty();
  }
  void RunLoop(TApplication& application) override {
    ++loops;
    looped_with_title = application.Title();
  }

  std::vector<std::string> titles;
  std::string realized;
  bool logo_read = false;
  int loops = 0;
  std::string looped_with_title;
};

// Each run of the program starts from a fresh application and picture table.
struct FreshProcess {
  TApplication application;
  TScopedApplication scoped_application{application};
  TPictureFormats formats;
  TScopedPictureFormats scoped_formats{formats};
};

TEST(StartSequenceTest, StartsTheLibraryThenTitleThenWindowThenLoop) {
  WatchingBackend backend;
  TScopedBackend scoped(backend);
  FreshProcess process;
  EXPECT_EQ(RunQarvel(), 0);
  EXPECT_EQ(backend.starts, 1);
  EXPECT_EQ(backend.titles, (std::vector<std::string>{"Zinnow"}));
  EXPECT_EQ(backend.loops, 1);
  EXPECT_EQ(backend.looped_with_title, "Zinnow");
  EXPECT_EQ(backend.realized, "FormQarvel");
  // The JPEG kind was registered before the window read its logo.
  EXPECT_TRUE(backend.logo_read);
  EXPECT_FALSE(Application().Icon().Empty());
  EXPECT_TRUE(backend.startup_boxes.empty());
  EXPECT_EQ(Application().MainForm(), nullptr);  // destroyed after the loop
}

class NoDisplayBackend : public TFakeBackend {
 public:
  void Start() override { throw EDisplayError("Can't open display: :99"); }
};

TEST(StartSequenceTest, AFailureBeforeTheLoopIsReportedWithExitCodeOne) {
  NoDisplayBackend backend;
  TScopedBackend scoped(backend);
  FreshProcess process;
  EXPECT_EQ(RunQarvel(), 1);
  ASSERT_EQ(backend.startup_boxes.size(), 1u);
  EXPECT_EQ(backend.startup_boxes[0].caption, "Application Error");
  const std::string& text = backend.startup_boxes[0].text;
  EXPECT_EQ(text.rfind("Exception EDisplayError in module " + std::string(kTestModule) + " at ", 0),
            0u)
      << text;
  const std::string tail = ".\r\nCan't open display: :99.\r\n";
  ASSERT_GT(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(Application().MainForm(), nullptr);
}

}  // namespace
}  // namespace qarvel
