// The boxes as MakeBox lays them out on the test backend, whose every byte is
// 7 pixels wide and every line as high as its font: the font each box takes,
// its measures in the dialog units of that font, where its text breaks and
// where it goes; and the two boxes that the program shows.
#include "gui/box.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "gui/application.h"
#include "gui/backend.h"
#include "gui/button.h"
#include "gui/dialogs.h"
#include "gui/form.h"
#include "tests/support/fake_backend.h"

namespace qarvel {
namespace {

class BoxTest : public ::testing::Test {
 protected:
  TFakeBackend backend;
  TScopedBackend scoped{backend};
  TApplication application;
  TScopedApplication scoped_application{application};
};

int Bottom(const TRect& r) { return r.top + r.height; }

TEST_F(BoxTest, AShortMessageIsLaidOutInDialogUnitsOfItsFont) {
  const TBox box = MakeBox("Zinnow", "不用拆分", TBoxIcon::kNone, "OK");
  // No system message font and no main window yet: Tahoma 11 px at 96 dpi.
  EXPECT_EQ(box.font, (TFont{"Tahoma", -11}));
  EXPECT_EQ(box.caption_font, (TFont{"Tahoma", -11, true}));
  // Letters 7 pixels wide: a horizontal unit of 7 / 4, a vertical one of
  // 11 / 8.
  const TBoxLayout& layout = box.layout;
  // (Its four characters are 12 bytes of UTF-8.)
  const int text_width = static_cast<int>(std::string("不用拆分").size()) * 7;
  EXPECT_EQ(layout.text, (TRect{14, 11, text_width, 11}));
  EXPECT_EQ(layout.button.width, 88);
  EXPECT_EQ(layout.button.height, 19);
  EXPECT_EQ(layout.button.top, Bottom(layout.text) + 14);
  EXPECT_EQ(layout.client.height, Bottom(layout.button) + 11);
  EXPECT_EQ(layout.icon, TRect{});
  // The caption and a title bar's buttons (18 pixels each) set the width,
  // and the button is centred in it.
  EXPECT_EQ(layout.client.width, 6 * 7 + 18 + 6 * 18);
  EXPECT_EQ(layout.button.left, (layout.client.width - 88) / 2);
  EXPECT_EQ(box.lines, std::vector<std::string>{"不用拆分"});
  EXPECT_EQ(box.area, backend.work_area);
}

TEST_F(BoxTest, TheSystemsFontsAndTitleBarAreTakenWhereTheSystemNamesThem) {
  backend.message_font = TFont{"Message", -22, false, TSystemFont::kMessage};
  backend.title_bar_height = 30;
  const TBox box = MakeBox("Zinnow", "x", TBoxIcon::kNone, "OK");
  EXPECT_EQ(box.font, *backend.message_font);
  EXPECT_EQ(box.caption_font, (TFont{"Message", -22, true}));
  // Twice the line: twice the vertical units.
  EXPECT_EQ(box.layout.text.top, 22);
  EXPECT_EQ(box.layout.button.height, 39);
  EXPECT_EQ(box.layout.client.width, 6 * 7 + 30 + 6 * 30);
}

TEST_F(BoxTest, ALongPathBreaksWithinFiveEighthsOfTheWorkArea) {
  const std::string path = "/srv/" + std::string(120, 'a') + "/" + std::string(150, 'b') + ".xml";
  const std::string text = "Cannot open file \"" + path + "\". No such file or directory.";
  for (const int screen : {800, 1280}) {
    SCOPED_TRACE(screen);
    backend.work_area = {0, 40, screen, 600};
    const TBox box = MakeBox("Zinnow", text, TBoxIcon::kError, kSystemOkCaption);
    EXPECT_EQ(box.text, text);
    EXPECT_LE(box.layout.client.width, screen * 5 / 8);
    ASSERT_GT(box.lines.size(), 1u);
    std::string joined;
    std::string broken;
    for (const std::string& line : box.lines) {
      EXPECT_LE(static_cast<int>(line.size()) * 7, box.layout.text.width);
      joined += line;
      broken += (broken.empty() ? "" : "\n") + line;
    }
    // Broken after "/", at blanks (which go) and between characters only.
    std::string blankless = text;
    std::erase(blankless, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, blankless);
    EXPECT_EQ(box.BrokenText(), broken);
    EXPECT_EQ(box.layout.text.height, static_cast<int>(box.lines.size()) * 11);
    // The icon beside the text, 32 pixels at 96 dots per inch.
    EXPECT_EQ(box.layout.icon, (TRect{14, 11, 32, 32}));
    EXPECT_EQ(box.area, backend.work_area);
  }
}

TEST_F(BoxTest, TheIconAndTheTitleBarFollowTheDensity) {
  backend.dots_per_inch = 192;
  const TBox box = MakeBox("Zinnow", "x", TBoxIcon::kError, kSystemOkCaption);
  // The font as the main window's would be there, and so the units.
  EXPECT_EQ(box.font.height, -22);
  EXPECT_EQ(box.layout.icon.width, 64);
  EXPECT_EQ(box.layout.client.width, 6 * 7 + 36 + 6 * 36);
}

TEST_F(BoxTest, CarriageReturnsEndLinesAsLineFeedsDo) {
  const TBox box = MakeBox("Zinnow", "one\r\ntwo\rthree\nfour", TBoxIcon::kNone, "OK");
  EXPECT_EQ(box.lines, (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(box.layout.text.height, 4 * 11);
}

// However many lines its text has, a box stays within the work area's
// height, title bar and frame included: it shows the lines that fit and one
// more that says how many it has no room for.
TEST_F(BoxTest, ABoxNeverOutgrowsTheWorkArea) {
  std::string text = "行了，哥们\n";
  for (int part = 1; part <= 3000; ++part) text += "\ns_" + std::to_string(part) + ".xml";
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    backend.dots_per_inch = dpi;
    backend.title_bar_height = dpi * 18 / 96;
    const TBox box = MakeBox("Zinnow", text, TBoxIcon::kNone, "OK");
    const int line_height = dpi == 96 ? 11 : 22;
    ASSERT_GT(box.lines.size(), 10u);
    EXPECT_LE(box.layout.client.height + 2 * *backend.title_bar_height, backend.work_area.height);
    // One more line would not have fitted.
    EXPECT_GT(box.layout.client.height + line_height + 2 * *backend.title_bar_height,
              backend.work_area.height);
    EXPECT_EQ(box.lines.front(), "行了，哥们");
    EXPECT_EQ(box.lines.back(), MoreLinesText(3002 - (box.lines.size() - 1)));
    EXPECT_EQ(box.layout.text.height, static_cast<int>(box.lines.size()) * line_height);
    EXPECT_EQ(box.text, text);
  }
}

// One rule for whom a box belongs to, on every backend: the form that is
// active, else the main form while it is shown, else none.
struct TMainForm : TForm {
  TMainForm() : TForm("Main") {}
};

TEST_F(BoxTest, ABoxBelongsToTheActiveFormElseTheMainForm) {
  EXPECT_EQ(MakeBox("Zinnow", "x", TBoxIcon::kNone, "OK").owner, nullptr);
  TMainForm* main = nullptr;
  application.CreateForm(main);
  EXPECT_EQ(MakeBox("Zinnow", "x", TBoxIcon::kNone, "OK").owner, nullptr);
  main->Show();
  EXPECT_EQ(MakeBox("Zinnow", "x", TBoxIcon::kError, "OK").owner, main);
  TForm other("Other");
  backend.active_form = &other;
  EXPECT_EQ(MakeBox("Zinnow", "x", TBoxIcon::kNone, "OK").owner, &other);
  backend.active_form = nullptr;
  main->Close();
  EXPECT_EQ(MakeBox("Zinnow", "x", TBoxIcon::kNone, "OK").owner, nullptr);
}

TEST(WithinLinesTest, KeepsWhatFitsAndCountsTheRest) {
  using Lines = std::vector<std::string>;
  const Lines five = {"1", "2", "3", "4", "5"};
  EXPECT_EQ(WithinLines(five, 10), five);
  EXPECT_EQ(WithinLines(five, 5), five);
  EXPECT_EQ(WithinLines(five, 4), (Lines{"1", "2", "3", MoreLinesText(2)}));
  EXPECT_EQ(WithinLines(five, 0), (Lines{"1", MoreLinesText(4)}));
  EXPECT_EQ(MoreLinesText(2), "及另外 2 行…");
}

// The message box and the failure display, as the program shows them.
TEST_F(BoxTest, TheMessageBoxAndTheFailureDisplayHaveTheirOwnButtonAndIcon) {
  application.SetTitle("Zinnow");
  ShowMessage("行了，哥们");
  TForm form("Form");
  TButton* button = form.Create<TButton>("Button", {0, 0, 75, 25});
  button->OnClick = [](TObject*) { throw std::runtime_error("Disk full"); };
  button->UserClick();
  ASSERT_EQ(backend.laid_out_boxes.size(), 2u);
  const TBox& message = backend.laid_out_boxes[0];
  const TBox& failure = backend.laid_out_boxes[1];
  EXPECT_EQ(message.caption, "Zinnow");
  EXPECT_EQ(message.button, "OK");
  EXPECT_EQ(message.icon, TBoxIcon::kNone);
  EXPECT_EQ(failure.caption, "Zinnow");
  EXPECT_EQ(failure.text, "Disk full.");
  EXPECT_EQ(failure.button, "确定");
  EXPECT_EQ(failure.icon, TBoxIcon::kError);
}

}  // namespace
}  // namespace qarvel
