#include "ui/QarvelMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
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
  TApplication application;
  TScopedApplication scoped_application{application};
  TPictureFormats formats;
  TScopedPictureFormats scoped_formats{formats};
  testing::MemoryFeedFiles files;
  std::unique_ptr<TFormQarvel> form;
  int change_events = 0;
};

int Right(const TRect& r) { return r.left + r.width; }
int Bottom(const TRect& r) { return r.top + r.height; }
bool Overlap(const TRect& a, const TRect& b) {
  return a.left < Right(b) && b.left < Right(a) && a.top < Bottom(b) && b.top < Bottom(a);
}
// The window at the design density (text 13 pixels high) and at 120, 144
// and 192 dots per inch (16, 20 and 26): the client size, the font and every
// control where the density rule puts it; every control inside the client
// area and clear of the others; the left column (label, edit, bar) and the
// right one (logo, buttons) each on one edge, top to bottom in the order the
// user reads them; the edit and the bar end on one edge left of the buttons;
// the Tab key in the order ButtonOpen, ButtonGO, pbWork, EditOpenFile.
TEST_F(QarvelMainTest, TheLayoutHoldsAtEveryDensity) {
  struct Density {
    int text_height;
    TSize client;
    int font_height;
    // Label1, Image1, ButtonOpen, ButtonGO, pbWork, EditOpenFile.
    std::vector<TRect> controls;
  };
  const Density densities[] = {
      {13,
       {489, 133},
       -11,
       {{24, 16, 112, 13},
        {360, 6, 121, 34},
        {406, 46, 75, 25},
        {406, 88, 75, 25},
        {24, 98, 353, 9},
        {24, 50, 353, 21}}},
      {16,
       {602, 164},
       -14,
       {{30, 20, 137, 16},
        {443, 7, 149, 42},
        {500, 57, 92, 30},
        {500, 108, 92, 31},
        {30, 121, 434, 11},
        {30, 62, 434, 25}}},
      {20,
       {752, 205},
       -17,
       {{37, 25, 172, 20},
        {554, 9, 186, 53},
        {625, 71, 115, 38},
        {625, 135, 115, 39},
        {37, 151, 543, 14},
        {37, 77, 543, 32}}},
      {26,
       {978, 266},
       -22,
       {{48, 32, 224, 26},
        {720, 12, 242, 68},
        {812, 92, 150, 50},
        {812, 176, 150, 50},
        {48, 196, 706, 18},
        {48, 100, 706, 42}}},
  };
  for (const Density& density : densities) {
    const int text_height = density.text_height;
    SCOPED_TRACE(text_height);
    TFormQarvel scaled;
    scaled.ScaleForTextHeight(text_height);
    const std::vector<TControl*> controls = scaled.Controls();
    ASSERT_EQ(controls.size(), density.controls.size());
    EXPECT_EQ(scaled.ClientWidth(), density.client.width);
    EXPECT_EQ(scaled.ClientHeight(), density.client.height);
    EXPECT_EQ(scaled.Font().height, density.font_height);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const TRect& bounds = controls[i]->Bounds();
      SCOPED_TRACE(controls[i]->Name());
      EXPECT_EQ(bounds, density.controls[i]);
      EXPECT_GE(bounds.left, 0);
      EXPECT_GE(bounds.top, 0);
      EXPECT_LE(Right(bounds), scaled.ClientWidth());
      EXPECT_LE(Bottom(bounds), scaled.ClientHeight());
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        EXPECT_FALSE(Overlap(bounds, controls[j]->Bounds())) << controls[j]->Name();
      }
    }

    const TRect& label = scaled.Label1->Bounds();
    const TRect& edit = scaled.EditOpenFile->Bounds();
    const TRect& bar = scaled.pbWork->Bounds();
    const TRect& logo = scaled.Image1->Bounds();
    const TRect& open = scaled.ButtonOpen->Bounds();
    const TRect& go = scaled.ButtonGO->Bounds();
    EXPECT_EQ(edit.left, label.left);
    EXPECT_EQ(bar.left, label.left);
    EXPECT_LE(Bottom(label), edit.top);
    EXPECT_LE(Bottom(edit), bar.top);
    EXPECT_EQ(Right(open), Right(logo));
    EXPECT_EQ(Right(go), Right(logo));
    EXPECT_LE(Bottom(logo), open.top);
    EXPECT_LE(Bottom(open), go.top);
    EXPECT_EQ(Right(bar), Right(edit));
    EXPECT_LT(Right(edit), open.left);

    std::vector<std::string> cycle;
    for (TControl* control : scaled.TabCycle()) cycle.push_back(control->Name());
    EXPECT_EQ(cycle,
              (std::vector<std::string>{"ButtonOpen", "ButtonGO", "pbWork", "EditOpenFile"}));
    // The native windows: the label right before the edit, which screen
    // readers name by it.
    std::vector<std::string> made;
    for (TControl* control : scaled.RealizationOrder()) made.push_back(control->Name());
    EXPECT_EQ(made, (std::vector<std::string>{"ButtonOpen", "ButtonGO", "pbWork", "Label1",
                                              "EditOpenFile", "Image1"}));
  }
}

// `characters` (Unicode code points, each below 0x10000) in UTF-8, the
// bytes of the program's texts on both builds.
std::string Bytes(std::u16string_view characters) {
  std::string bytes;
  for (const char16_t c : characters) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

// The window's texts are these characters, each one (a look-alike, such as
// a full-width letter or a similar character, would show as the same text in
// the sources), and the open dialog's list of file types shows its filter.
TEST_F(QarvelMainTest, TheTextsAreTheseCharacters) {
  EXPECT_EQ(form->Caption(), Bytes(u"\u62C6\u5206xml for Mossbay"));
  EXPECT_EQ(form->Label1->Caption(), Bytes(u"\u9009\u62E9\u8981\u62C6\u5206\u7684xml\u6587\u4EF6"));
  EXPECT_EQ(form->ButtonOpen->Caption(), Bytes(u"\u6D4F\u89C8"));
  EXPECT_EQ(form->ButtonGO->Caption(), Bytes(u"\u5F00\u59CB"));
  EXPECT_EQ(form->OpenDialogQarvel->FilterLabel(), Bytes(u"\u539Fxml\u6587\u4EF6 (*.xml)"));
  EXPECT_EQ(form->OpenDialogQarvel->DefaultExt(), "xml");
}

TEST_F(QarvelMainTest, StartsEmptyWithStartDisabledAndTheBarAtZero) {
  EXPECT_EQ(form->EditOpenFile->Text(), "");
  EXPECT_FALSE(form->ButtonGO->Enabled());
  EXPECT_TRUE(form->ButtonOpen->Enabled());
  EXPECT_EQ(form->pbWork->Min(), 0);
  EXPECT_EQ(form->pbWork->Max(), 100);
  EXPECT_EQ(form->pbWork->Position(), 0);
  EXPECT_EQ(form->Image1->Cursor(), TCursor::kHandPoint);
  EXPECT_EQ(form->OpenDialogQarvel->FileName(), "");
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

// The two ways a path reaches the window: chosen in the open dialog (which
// adds the default extension) or dropped on the window (taken as it is).
struct PathArrival {
  const char* name;
  bool by_dialog;
  const char* given;
  const char* shown;
};

class PathArrivalTest : public QarvelMainTest, public ::testing::WithParamInterface<PathArrival> {
 protected:
  void Deliver() {
    if (GetParam().by_dialog) {
      backend.dialog_answers.push_back(GetParam().given);
      form->ButtonOpen->UserClick();
    } else {
      form->UserDropFile(GetParam().given);
    }
  }
};

INSTANTIATE_TEST_SUITE_P(
    DialogOrDrop, PathArrivalTest,
    ::testing::Values(PathArrival{"Dialog", true, "/data/feed", "/data/feed.xml"},
                      PathArrival{"Drop", false, "/data/feed.xml", "/data/feed.xml"}),
    [](const ::testing::TestParamInfo<PathArrival>& info) { return info.param.name; });

TEST_P(PathArrivalTest, APathReplacesTheTextOnceAndStartsNothing) {
  form->EditOpenFile->UserChangeText("typed");
  Deliver();
  EXPECT_EQ(form->EditOpenFile->Text(), GetParam().shown);
  EXPECT_EQ(change_events, 2);
  EXPECT_TRUE(form->ButtonGO->Enabled());
  // The same path again raises no change.
  Deliver();
  EXPECT_EQ(change_events, 2);
  EXPECT_TRUE(files.loaded.empty());
  EXPECT_TRUE(backend.message_boxes.empty());
  EXPECT_TRUE(backend.error_boxes.empty());
}

TEST_P(PathArrivalTest, APathEnablesStartWithoutTyping) {
  Deliver();
  EXPECT_EQ(form->EditOpenFile->Text(), GetParam().shown);
  EXPECT_TRUE(form->ButtonGO->Enabled());
  EXPECT_EQ(change_events, 1);
  form->ButtonGO->UserClick();
  EXPECT_EQ(files.loaded, (std::vector<std::string>{GetParam().shown}));
}

TEST_F(QarvelMainTest, ADroppedFileLeavesTheDialogAsItWas) {
  form->UserDropFile("/data/dropped.xml");
  // The dialog was not shown and still offers only what was chosen in it.
  EXPECT_TRUE(backend.dialog_initial_names.empty());
  form->ButtonOpen->UserClick();
  EXPECT_EQ(backend.dialog_initial_names, (std::vector<std::string>{""}));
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

// While the run looks at the queue, a click or a drop sent to the window (by
// the system or another program) does nothing: no second run, no dialog, the
// path as it was.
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

// While the run works the window shows the wait cursor, and only then: the
// box after the run and the failure display come with the controls' own
// cursors.
TEST_F(QarvelMainTest, TheWaitCursorShowsWhileTheRunWorks) {
  files.sources[Data("feed.xml")] = Feed(2000, 5);
  std::int64_t now = 0;
  Application().SetBusyClock([&now] { return now += 1000; });
  std::vector<bool> busy_while_looking;
  backend.while_looking = [&] { busy_while_looking.push_back(backend.busy); };
  bool busy_in_box = true;
  backend.while_message_box_open = [&] { busy_in_box = backend.busy; };
  bool busy_in_failure = true;
  backend.while_error_box_open = [&] { busy_in_failure = backend.busy; };
  form->EditOpenFile->UserChangeText(Data("feed.xml"));
  form->ButtonGO->UserClick();
  ASSERT_FALSE(busy_while_looking.empty());
  EXPECT_EQ(busy_while_looking, std::vector<bool>(busy_while_looking.size(), true));
  EXPECT_FALSE(busy_in_box);
  EXPECT_EQ(backend.busy_changes, (std::vector<bool>{true, false}));
  form->EditOpenFile->UserChangeText(Data("missing.xml"));
  form->ButtonGO->UserClick();
  ASSERT_EQ(backend.error_boxes.size(), 1u);
  EXPECT_FALSE(busy_in_failure);
  EXPECT_EQ(backend.busy_changes, (std::vector<bool>{true, false, true, false}));
  Application().SetBusyClock(SteadyMilliseconds);
}

// What the run has to tell goes below its message, in the box the user
// closes before the folder opens: here a line in no item and the part files
// of an earlier, longer run (named without their folder).
TEST_F(QarvelMainTest, TheBoxSaysWhatTheRunLeftOutAndWhatLiesBesideItsParts) {
  std::string feed = Feed(2000, 5);
  feed.insert(feed.find("<item>", 100), "stray\n");  // before the fourth item: line 19
  files.sources[Data("feed.xml")] = feed;
  // The files beside the source, other than those the run writes.
  files.present = {Data("feed_4.xml"), Data("feed_5.xml"), Data("feed_6.xml"), Data("feed_8.xml")};
  std::vector<std::string> opened_while_box_open;
  backend.while_message_box_open = [&] { opened_while_box_open = backend.shell_opens; };
  form->EditOpenFile->UserChangeText(Data("feed.xml"));
  form->ButtonGO->UserClick();

  ASSERT_EQ(files.saved.size(), 3u);
  EXPECT_EQ(backend.message_boxes,
            (std::vector<TFakeBackend::Box>{
                {"Zinnow",
                 "行了，哥们\n\n"
                 "头部之后有 1 行不在完整的 item 中，没有写进拆分文件：第 19 行\n"
                 "旁边还有 3 个不是这次写的拆分文件：feed_4.xml 到 feed_6.xml（没有改动）"}}));
  EXPECT_TRUE(opened_while_box_open.empty());
  EXPECT_EQ(backend.shell_opens, (std::vector<std::string>{Data("")}));
}

// A run that the item tags stopped says where; no folder opens.
TEST_F(QarvelMainTest, TagsOutOfOrderSayWhereTheOrderBroke) {
  std::string feed = Feed(2000, 5);
  // An end tag before the thousandth item, at line 4999.
  feed.insert(feed.find("<item>", 30000), "</item>\n");
  files.sources[Data("feed.xml")] = feed;
  form->EditOpenFile->UserChangeText(Data("feed.xml"));
  form->ButtonGO->UserClick();
  EXPECT_EQ(
      backend.message_boxes,
      (std::vector<TFakeBackend::Box>{{"Zinnow", "有问题\n\nitem 标签在第 5000 行顺序出错"}}));
  EXPECT_TRUE(backend.shell_opens.empty());
}

// A close that comes during the run (sent while the run looks at the queue)
// or while its box is open waits for the run's end: the box is shown, the
// folder opens, and only then is the window closed.
TEST_F(QarvelMainTest, ACloseDuringARunComesAfterTheBoxAndTheFolder) {
  files.sources[Data("feed.xml")] = Feed(2000, 5);
  std::int64_t now = 0;
  Application().SetBusyClock([&now] { return now += 1000; });
  std::vector<std::string> events;
  form->OnClose = [&](TObject*) { events.push_back("closed"); };
  backend.while_looking = [&] { form->UserClose(); };
  backend.while_message_box_open = [&] {
    events.push_back("box");
    form->UserClose();
  };
  form->EditOpenFile->UserChangeText(Data("feed.xml"));
  form->ButtonGO->UserClick();
  Application().SetBusyClock(SteadyMilliseconds);

  EXPECT_GT(backend.looks, 0);
  EXPECT_EQ(files.saved.size(), 3u);
  EXPECT_EQ(events, (std::vector<std::string>{"box", "closed"}));
  EXPECT_EQ(backend.shell_opens, (std::vector<std::string>{Data("")}));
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
