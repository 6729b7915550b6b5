#include "ui/QarvelMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/application.h"
#include "gui/jpeg_image.h"
#include "split/feed_failures.h"
#include "split/feed_files.h"
#include "split/splitting_run.h"
#include "tests/support/fake_backend.h"
#include "tests/support/memory_feed_files.h"
#include "tests/support/recording_peer.h"

namespace qarvel {
namespace {

// A path in the folder `data` in the syntax of the build's folder rule (on
// Windows the slash is no delimiter).
std::string Data(const std::string& name) {
#ifdef _WIN32
  return "C:\\data\\" + name;
#else
  return "/data/" + name;
#endif
}

// A feed of `items` items of `item_lines` lines behind a 3-line header.
std::string Feed(int items, int item_lines) {
  std::string feed = "<rss>\n<channel>\n<title>t</title>\n";
  for (int i = 0; i < items; ++i) {
    feed += "<item>\n";
    for (int j = 2; j < item_lines; ++j) feed += "<x/>\n";
    feed += "</item>\n";
  }
  return feed + "</channel>\n</rss>\n";
}

class QarvelMainTest : public ::testing::Test {
 protected:
  QarvelMainTest() {
    Application().SetTitle("Zinnow");
    RegisterJpegImage();
    form = std::make_unique<TFormQarvel>();
    form->SetFeedFiles(files);
    form->EditOpenFile->OnChange = [this](TObject* sender) {
      ++change_events;
      form->EditOpenFileChange(sender);
    };
  }

  TFakeBackend backend;
  TScopedBackend scoped{backend};
  TPictureFormats formats;
  TScopedPictureFormats scoped_formats{formats};
  testing::MemoryFeedFiles files;
  std::unique_ptr<TFormQarvel> form;
  int change_events = 0;
};

TEST_F(QarvelMainTest, WindowAsDefined) {
  EXPECT_EQ(form->Caption(), "拆分xml for Mossbay");
  EXPECT_EQ(form->ClientWidth(), 489);
  EXPECT_EQ(form->ClientHeight(), 133);
  EXPECT_EQ(form->Font(), (TFont{"Tahoma", -11}));

  struct Expected {
    TControl* control;
    const char* name;
    TRect bounds;
    int tab_order;
  };
  const Expected expected[] = {
      {form->Label1, "Label1", {24, 16, 112, 13}, -1},
      {form->Image1, "Image1", {360, 6, 121, 34}, -1},
      {form->ButtonOpen, "ButtonOpen", {406, 46, 75, 25}, 0},
      {form->ButtonGO, "ButtonGO", {406, 88, 75, 25}, 1},
      {form->pbWork, "pbWork", {24, 98, 353, 9}, 2},
      {form->EditOpenFile, "EditOpenFile", {24, 50, 353, 21}, 3},
  };
  const std::vector<TControl*> controls = form->Controls();
  ASSERT_EQ(controls.size(), std::size(expected));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(controls[i], expected[i].control) << i;
    EXPECT_EQ(controls[i]->Name(), expected[i].name);
    EXPECT_EQ(controls[i]->Bounds(), expected[i].bounds) << expected[i].name;
    EXPECT_EQ(controls[i]->TabOrder(), expected[i].tab_order) << expected[i].name;
  }
  EXPECT_EQ(form->Label1->Caption(), "选择要拆分的xml文件");
  EXPECT_EQ(form->ButtonOpen->Caption(), "浏览");
  EXPECT_EQ(form->ButtonGO->Caption(), "开始");
  EXPECT_EQ(form->Image1->Cursor(), TCursor::kHandPoint);
  EXPECT_EQ(form->OpenDialogQarvel->FilterDescription(), "原xml文件");
  EXPECT_EQ(form->OpenDialogQarvel->FilterPattern(), "*.xml");
  EXPECT_EQ(form->OpenDialogQarvel->DefaultExt(), "xml");
  EXPECT_EQ(form->OpenDialogQarvel->FileName(), "");
}

TEST_F(QarvelMainTest, StartsEmptyWithStartDisabledAndTheBarAtZero) {
  EXPECT_EQ(form->EditOpenFile->Text(), "");
  EXPECT_FALSE(form->ButtonGO->Enabled());
  EXPECT_TRUE(form->ButtonOpen->Enabled());
  EXPECT_EQ(form->pbWork->Min(), 0);
  EXPECT_EQ(form->pbWork->Max(), 100);
  EXPECT_EQ(form->pbWork->Position(), 0);
  EXPECT_EQ(change_events, 0);
  // The Tab key's cycle: only the buttons' and the edit's stops count, and
  // the disabled start button is passed over.
  std::vector<std::string> stops;
  for (TControl* control : form->TabCycle()) {
    if (control->TabStopNow()) stops.push_back(control->Name());
  }
  EXPECT_EQ(stops, (std::vector<std::string>{"ButtonOpen", "EditOpenFile"}));
}

TEST_F(QarvelMainTest, TheLogoIsReadAsAJpegHeaderOnly) {
  TGraphic* logo = form->Image1->Picture().Graphic();
  ASSERT_NE(logo, nullptr);
  EXPECT_STREQ(logo->ClassName(), "TJPEGImage");
  EXPECT_EQ(logo->Width(), 120);
  EXPECT_EQ(logo->Height(), 34);
  EXPECT_FALSE(static_cast<TJPEGImage*>(logo)->Decoded());
}

TEST_F(QarvelMainTest, WithoutTheJpegKindTheLogoIsEmpty) {
  TPictureFormats none;
  TScopedPictureFormats scoped_none(none);
  TFormQarvel bare;
  EXPECT_TRUE(bare.Image1->Picture().Empty());
}

TEST_F(QarvelMainTest, TypingEnablesStartAndEmptyingKeepsItEnabled) {
  form->EditOpenFile->UserChangeText("/");
  EXPECT_TRUE(form->ButtonGO->Enabled());
  form->EditOpenFile->UserChangeText("");
  EXPECT_TRUE(form->ButtonGO->Enabled());
  EXPECT_EQ(change_events, 2);
}

TEST_F(QarvelMainTest, BlanksEnableStartAndReachTheRunVerbatim) {
  form->EditOpenFile->UserChangeText("   ");
  EXPECT_TRUE(form->ButtonGO->Enabled());
  form->ButtonGO->UserClick();
  EXPECT_EQ(files.loaded, (std::vector<std::string>{"   "}));
  ASSERT_EQ(backend.error_boxes.size(), 1u);
  EXPECT_EQ(backend.error_boxes[0].text, "Cannot open file \"   \". No such file or directory.");
}

TEST_F(QarvelMainTest, ChoosingAFileReplacesTheTextOnce) {
  form->EditOpenFile->UserChangeText("typed");
  backend.dialog_answers = {"/data/feed.xml"};
  form->ButtonOpen->UserClick();
  EXPECT_EQ(form->EditOpenFile->Text(), "/data/feed.xml");
  EXPECT_EQ(change_events, 2);
  EXPECT_TRUE(form->ButtonGO->Enabled());
}

TEST_F(QarvelMainTest, ChoosingAFileEnablesStartWithoutTyping) {
  backend.dialog_answers = {"/data/feed"};
  form->ButtonOpen->UserClick();
  EXPECT_EQ(form->EditOpenFile->Text(), "/data/feed.xml");
  EXPECT_TRUE(form->ButtonGO->Enabled());
  EXPECT_EQ(change_events, 1);
}

TEST_F(QarvelMainTest, ChoosingTheSamePathRaisesNoChange) {
  backend.dialog_answers = {"/data/feed.xml", "/data/feed.xml"};
  form->ButtonOpen->UserClick();
  form->ButtonOpen->UserClick();
  EXPECT_EQ(change_events, 1);
}

TEST_F(QarvelMainTest, CancellingChangesNothingAndTheLastChoiceIsOfferedAgain) {
  backend.dialog_answers = {"/data/a.xml", std::nullopt, std::nullopt};
  form->ButtonOpen->UserClick();
  form->EditOpenFile->UserChangeText("/other.xml");
  form->ButtonOpen->UserClick();
  EXPECT_EQ(form->EditOpenFile->Text(), "/other.xml");
  form->ButtonOpen->UserClick();
  EXPECT_EQ(backend.dialog_initial_names,
            (std::vector<std::string>{"", "/data/a.xml", "/data/a.xml"}));
}

TEST_F(QarvelMainTest, ADroppedFileReplacesTheTextOnceAndStartsNothing) {
  form->EditOpenFile->UserChangeText("typed");
  form->UserDropFile("/data/dropped.xml");
  EXPECT_EQ(form->EditOpenFile->Text(), "/data/dropped.xml");
  EXPECT_EQ(change_events, 2);
  // The same path again raises no change.
  form->UserDropFile("/data/dropped.xml");
  EXPECT_EQ(change_events, 2);
  EXPECT_TRUE(files.loaded.empty());
  EXPECT_TRUE(backend.message_boxes.empty());
  EXPECT_TRUE(backend.error_boxes.empty());
  // The dialog was not shown and still offers only what was chosen in it.
  EXPECT_TRUE(backend.dialog_initial_names.empty());
  form->ButtonOpen->UserClick();
  EXPECT_EQ(backend.dialog_initial_names, (std::vector<std::string>{""}));
}

TEST_F(QarvelMainTest, ADroppedFileEnablesStartWithoutTyping) {
  form->UserDropFile("/data/feed.xml");
  EXPECT_TRUE(form->ButtonGO->Enabled());
  EXPECT_EQ(change_events, 1);
  form->ButtonGO->UserClick();
  EXPECT_EQ(files.loaded, (std::vector<std::string>{"/data/feed.xml"}));
}

TEST_F(QarvelMainTest, ARunDrivesTheBarThenShowsTheMessageThenOpensTheFolder) {
  const std::string feed = Feed(2000, 5);  // 10,005 lines
  files.sources[Data("feed.xml")] = feed;
  std::vector<TChange> bar_changes;
  form->pbWork->AttachPeer(std::make_unique<testing::RecordingPeer>(bar_changes));
  std::vector<std::string> opened_while_box_open;
  backend.while_message_box_open = [&] {
    opened_while_box_open = backend.shell_opens;
    EXPECT_EQ(form->pbWork->Position(), 10'005);
  };
  form->EditOpenFile->UserChangeText(Data("feed.xml"));
  form->ButtonGO->UserClick();

  EXPECT_EQ(form->pbWork->Max(), 10'005);
  EXPECT_EQ(form->pbWork->Position(), 10'005);
  // Drawn once per filled pixel, not once per line.
  EXPECT_LE(std::count(bar_changes.begin(), bar_changes.end(), TChange::kProgress), 351);
  EXPECT_EQ(backend.message_boxes, (std::vector<TFakeBackend::Box>{{"Zinnow", "行了，哥们"}}));
  EXPECT_TRUE(opened_while_box_open.empty());
  EXPECT_EQ(backend.shell_opens, (std::vector<std::string>{Data("")}));
  ASSERT_EQ(files.saved.size(), 3u);
  EXPECT_EQ(files.saved[0].path, Data("feed_1.xml"));
  EXPECT_TRUE(backend.error_boxes.empty());
  // Nothing is reset after the run.
  EXPECT_EQ(form->EditOpenFile->Text(), Data("feed.xml"));
  EXPECT_TRUE(form->ButtonGO->Enabled());
}

// While the run looks at the queue, a click, a drop or a close sent to the
// window (by the system or another program) does nothing: no second run, no
// dialog, the path as it was.
TEST_F(QarvelMainTest, WhatIsSentToTheWindowDuringARunReachesNoHandler) {
  files.sources[Data("feed.xml")] = Feed(2000, 5);
  files.sources[Data("other.xml")] = Feed(2000, 5);
  backend.dialog_answers.push_back(Data("other.xml"));
  // A clock that runs fast: every reading finds an interval gone.
  std::int64_t now = 0;
  Application().SetBusyClock([&now] { return now += 1000; });
  backend.while_looking = [&] {
    form->ButtonGO->UserClick();
    form->ButtonOpen->UserClick();
    form->UserDropFile(Data("other.xml"));
    form->UserClose();
  };
  form->EditOpenFile->UserChangeText(Data("feed.xml"));
  form->ButtonGO->UserClick();

  EXPECT_GT(backend.looks, 0);
  EXPECT_EQ(backend.message_boxes, (std::vector<TFakeBackend::Box>{{"Zinnow", "行了，哥们"}}));
  EXPECT_EQ(files.saved.size(), 3u);
  EXPECT_TRUE(backend.dialog_initial_names.empty());
  EXPECT_EQ(form->EditOpenFile->Text(), Data("feed.xml"));
  EXPECT_TRUE(backend.error_boxes.empty());
  Application().SetBusyClock(SteadyMilliseconds);
}

TEST_F(QarvelMainTest, MoreThan65535LinesSetTheBarToTheLineCount) {
  files.sources["/big.xml"] = Feed(14'000, 5);  // 70,005 lines
  form->EditOpenFile->UserChangeText("/big.xml");
  form->ButtonGO->UserClick();
  EXPECT_EQ(form->pbWork->Max(), 70'005);
  EXPECT_EQ(form->pbWork->Position(), 70'005);
}

TEST_F(QarvelMainTest, AShortSourceShowsTheNoSplitMessageOnly) {
  files.sources["/short.xml"] = Feed(10, 5);
  form->EditOpenFile->UserChangeText("/short.xml");
  form->ButtonGO->UserClick();
  EXPECT_EQ(backend.message_boxes, (std::vector<TFakeBackend::Box>{{"Zinnow", "不用拆分"}}));
  EXPECT_TRUE(backend.shell_opens.empty());
  EXPECT_EQ(form->pbWork->Max(), 55);
  EXPECT_EQ(form->pbWork->Position(), 0);
}

TEST_F(QarvelMainTest, AFailureEndsTheRunAndLeavesTheWindowAsItWas) {
  files.sources[Data("feed.xml")] = Feed(2000, 5);
  form->EditOpenFile->UserChangeText(Data("feed.xml"));
  form->ButtonGO->UserClick();
  ASSERT_EQ(form->pbWork->Position(), 10'005);

  form->EditOpenFile->UserChangeText("/data/missing.xml");
  form->ButtonGO->UserClick();
  ASSERT_EQ(backend.error_boxes.size(), 1u);
  EXPECT_EQ(backend.error_boxes[0].caption, "Zinnow");
  EXPECT_EQ(backend.error_boxes[0].text,
            "Cannot open file \"/data/missing.xml\". No such file or directory.");
  EXPECT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.shell_opens.size(), 1u);
  EXPECT_EQ(form->EditOpenFile->Text(), "/data/missing.xml");
  EXPECT_TRUE(form->ButtonGO->Enabled());
  EXPECT_EQ(form->pbWork->Max(), 10'005);
  EXPECT_EQ(form->pbWork->Position(), 10'005);

  // The window goes on: the next run starts at once.
  form->EditOpenFile->UserChangeText(Data("feed.xml"));
  form->ButtonGO->UserClick();
  EXPECT_EQ(backend.message_boxes.size(), 2u);
}

TEST_F(QarvelMainTest, AnEmptySourceLeavesTheBarWhereTheLastRunLeftIt) {
  files.sources[Data("feed.xml")] = Feed(2000, 5);
  files.sources[Data("empty.xml")] = "";
  form->EditOpenFile->UserChangeText(Data("feed.xml"));
  form->ButtonGO->UserClick();
  form->EditOpenFile->UserChangeText(Data("empty.xml"));
  form->ButtonGO->UserClick();
  EXPECT_EQ(form->pbWork->Max(), 10'005);
  EXPECT_EQ(form->pbWork->Position(), 10'005);
  EXPECT_EQ(backend.shell_opens, (std::vector<std::string>{Data(""), Data("")}));
}

TEST_F(QarvelMainTest, TheLogoOpensTheHomePageAndNothingElse) {
  form->Image1->UserClick();
  EXPECT_EQ(backend.shell_opens, (std::vector<std::string>{std::string(kHomePageAddress)}));
  EXPECT_TRUE(backend.message_boxes.empty());
  EXPECT_EQ(form->EditOpenFile->Text(), "");
}

}  // namespace
}  // namespace qarvel
