#include "app/start_sequence.h"

#include <gtest/gtest.h>

#include "app/start_options.h"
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

// What the window holds when the loop first shows it, and whether a box
// came after that.
class ShowingBackend : public TFakeBackend {
 public:
  void Realize(TForm&) override {
    text = FormQarvel->EditOpenFile->Text();
    start_enabled = FormQarvel->ButtonGO->Enabled();
    boxes_before_window = message_boxes.size();
  }
  void RunLoop(TApplication&) override { ++loops; }
  std::string text;
  bool start_enabled = false;
  std::size_t boxes_before_window = 0;
  int loops = 0;
};

TEST(StartSequenceTest, TheFirstPathGivenIsInTheEditAsIfTypedAndNothingRuns) {
  const struct {
    std::vector<std::string> arguments;
    std::string text;
    bool start_enabled;
    std::vector<std::string> boxes;
  } kCases[] = {
      {{"/data/feed.xml"}, "/data/feed.xml", true, {}},
      {{}, "", false, {}},
      {{""}, "", false, {}},  // as if nothing had been typed
      // One file is split at a time: the first, and the box says so once
      // the window is there.
      {{"/data/a.xml", "/data/b.xml", "/data/c.xml"},
       "/data/a.xml",
       true,
       {"一次只拆分一个文件：给出了 3 个，路径框里是第一个"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments.size());
    ShowingBackend backend;
    TScopedBackend scoped(backend);
    EXPECT_EQ(RunQarvel(c.arguments), 0);
    EXPECT_EQ(backend.text, c.text);
    EXPECT_EQ(backend.start_enabled, c.start_enabled) << c.text;
    EXPECT_EQ(backend.boxes_before_window, 0u);
    std::vector<std::string> boxes;
    for (const TFakeBackend::Box& box : backend.message_boxes) boxes.push_back(box.text);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(backend.loops, 1);
    // No run: no failure, no folder opened.
    EXPECT_TRUE(backend.error_boxes.empty());
    EXPECT_TRUE(backend.shell_opens.empty());
  }
}

// Where the platform takes options, --help and --version print and end the
// program at once, before the class library starts (no display is needed);
// elsewhere they are paths like any other argument.
TEST(StartSequenceTest, HelpAndVersionEndBeforeTheWindowWhereTheyAreOptions) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    ShowingBackend backend;
    TScopedBackend scoped(backend);
    EXPECT_EQ(RunQarvel({option}), 0);
    if (TakesOptions()) {
      EXPECT_EQ(backend.starts, 0);
      EXPECT_EQ(backend.loops, 0);
    } else {
      EXPECT_EQ(backend.text, option);
      EXPECT_EQ(backend.loops, 1);
    }
  }
}

// An option that the program does not know ends it with 2 before the class
// library starts where the platform takes options; elsewhere it is a path.
TEST(StartSequenceTest, AnUnknownOptionIsAUsageErrorWhereThereAreOptions) {
  ShowingBackend backend;
  TScopedBackend scoped(backend);
  if (TakesOptions()) {
    EXPECT_EQ(RunQarvel({"-x", "feed.xml"}), 2);
    EXPECT_EQ(backend.starts, 0);
    EXPECT_EQ(backend.loops, 0);
  } else {
    EXPECT_EQ(RunQarvel({"-x", "feed.xml"}), 0);
    EXPECT_EQ(backend.text, "-x");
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
