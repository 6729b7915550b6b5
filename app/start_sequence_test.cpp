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

TEST(StartSequenceTest, OneArgumentIsThePathToOpenAndAnyOtherCountNone) {
  using Arguments = std::vector<std::string>;
  EXPECT_EQ(PathToOpen({}), std::nullopt);
  EXPECT_EQ(PathToOpen(Arguments{"C:\\数据\\feed.xml"}), "C:\\数据\\feed.xml");
  EXPECT_EQ(PathToOpen(Arguments{" two words "}), " two words ");
  EXPECT_EQ(PathToOpen(Arguments{"a.xml", "b.xml"}), std::nullopt);
}

// What the window holds when the loop first shows it.
class ShowingBackend : public TFakeBackend {
 public:
  void Realize(TForm&) override {
    text = FormQarvel->EditOpenFile->Text();
    start_enabled = FormQarvel->ButtonGO->Enabled();
  }
  std::string text;
  bool start_enabled = false;
};

TEST(StartSequenceTest, ThePathGivenIsInTheEditAsIfTypedAndNothingRuns) {
  const struct {
    std::vector<std::string> arguments;
    std::string text;
    bool start_enabled;
  } kCases[] = {
      {{"/data/feed.xml"}, "/data/feed.xml", true},
      {{}, "", false},
      {{"/data/a.xml", "/data/b.xml"}, "", false},
      {{""}, "", false},  // as if nothing had been typed
  };
  for (const auto& c : kCases) {
    ShowingBackend backend;
    TScopedBackend scoped(backend);
    EXPECT_EQ(RunQarvel(c.arguments), 0);
    EXPECT_EQ(backend.text, c.text);
    EXPECT_EQ(backend.start_enabled, c.start_enabled) << c.text;
    // No run: no box, no folder opened.
    EXPECT_TRUE(backend.message_boxes.empty());
    EXPECT_TRUE(backend.error_boxes.empty());
    EXPECT_TRUE(backend.shell_opens.empty());
  }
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
