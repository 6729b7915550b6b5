/*
 * Pins the open dialog's path rules, placement and measures to fixed numbers. It drives Execute()
 * through TFakeBackend, which answers each opening with the next of dialog_answers and records the
 * initial name offered.
 */
#include "gui/open_dialog.h"

#include <gtest/gtest.h>

#include "gui/font.h"
#include "gui/form.h"
#include "tests/support/fake_backend.h"

namespace qarvel {
namespace {

TEST(DefaultExtensionTest, Table) {
  struct Case {
    const char* path;
    const char* applied;
  };
  // A dot in a folder name, as in "/data.old/feed", is no extension. Backslashes separate names as
  // slashes do, and a path ending in a separator gets nothing.
  for (const Case& c :
       {Case{"/data/feed", "/data/feed.xml"}, Case{"/data/feed.xml", "/data/feed.xml"},
        Case{"/data/feed.txt", "/data/feed.txt"}, Case{"/data.old/feed", "/data.old/feed.xml"},
        Case{"C:\\data.old\\feed", "C:\\data.old\\feed.xml"}, Case{"/data/", "/data/"},
        Case{"feed", "feed.xml"}}) {
    EXPECT_EQ(ApplyDefaultExtension(c.path, "xml"), c.applied) << c.path;
  }
  EXPECT_EQ(ApplyDefaultExtension("/data/feed", ""), "/data/feed");
}

TEST(PlaceDialogTest, CentredWithAThirdAbove) {
  EXPECT_EQ(PlaceDialog({0, 0, 1920, 1040}, {600, 440}), (TPlacement{660, 200}));
  // The left edge is 1920 + (1280 - 600) / 2 = 2260, and the top is 30 + (994 - 400) / 3 = 228.
  EXPECT_EQ(PlaceDialog({1920, 30, 1280, 994}, {600, 400}), (TPlacement{2260, 228}));
  EXPECT_EQ(PlaceDialog({0, 0, 500, 300}, {600, 600}), (TPlacement{-50, -100}));
}

class OpenDialogTest : public testing::Test {
 protected:
  OpenDialogTest() : dialog(*form.CreateComponent<TOpenDialog>("OpenDialog")) {
    dialog.SetDefaultExt("xml");
  }
  // These are declared before the form, so the fake backend is in place while the form and its
  // dialog exist, and it is removed only after they are destroyed.
  TFakeBackend backend;
  TScopedBackend scoped{backend};
  TForm form{"Form"};
  TOpenDialog& dialog;
};

TEST_F(OpenDialogTest, RemembersTheChoiceAndOffersItAgain) {
  backend.dialog_answers = {"/data/feed.xml", std::nullopt};
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "/data/feed.xml");
  // The second answer is a cancel, so the first choice stays. That choice was offered as the
  // initial name of the second opening.
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "/data/feed.xml");
  EXPECT_EQ(backend.dialog_initial_names, (std::vector<std::string>{"", "/data/feed.xml"}));
}

TEST_F(OpenDialogTest, AppliesTheDefaultExtension) {
  backend.dialog_answers = {"/data/new"};
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "/data/new.xml");
}

// Characters as the system's dialog counts them (UTF-16 code units), not
// bytes: 259 Chinese characters fit, as does an emoji for two.
TEST_F(OpenDialogTest, TakesAtMost259Characters) {
  const std::string longest = "/" + std::string(254, 'a') + ".xml";  // 259
  std::string chinese = "/";
  for (int i = 0; i < 254; ++i) chinese += "拆";
  chinese += ".xml";                                                // 259 characters, 767 bytes
  const std::string emoji = "/" + std::string(252, 'a') + "😀.xml";  // 259 code units
  // The last two answers are 260 and 261 UTF-16 code units (the emoji counts two), so both are
  // refused and FileName() keeps the emoji path.
  backend.dialog_answers = {longest, chinese, emoji, longest + "x", "/😀" + chinese.substr(1)};
  for (const std::string& taken : {longest, chinese, emoji}) {
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), taken);
  }
  EXPECT_FALSE(dialog.Execute());
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), emoji);
}

TEST(ChooserMeasuresTest, TheDesignScaledAsTheWindowsAre) {
  EXPECT_EQ(ChooserMeasures(96), (TChooserMeasures{{490, 380}, 16, 10}));
  // At 192 dots per inch the design values double exactly. The 144 row is not a plain 1.5 times
  // 490, so it pins ScaledToDensity's own rule.
  EXPECT_EQ(ChooserMeasures(144), (TChooserMeasures{{754, 585}, 25, 15}));
  EXPECT_EQ(ChooserMeasures(192), (TChooserMeasures{{980, 760}, 32, 20}));
}

TEST(ChooserMeasuresTest, AWidgetGivesRoomToItsLabelOnItsLeft) {
  // The room needed is 10 + label + 5. Labels of 40 and 50 need 55 and 65, which fit a widget at
  // 65; a label of 60 needs 75 and shifts the widget by 10.
  EXPECT_EQ(RoomForLeftLabel({65, 10, 215, 25}, 40, 10), (TRect{65, 10, 215, 25}));
  EXPECT_EQ(RoomForLeftLabel({65, 10, 215, 25}, 50, 10), (TRect{65, 10, 215, 25}));
  EXPECT_EQ(RoomForLeftLabel({65, 10, 215, 25}, 60, 10), (TRect{75, 10, 205, 25}));
}

TEST(CharacterHeightTest, FromTheCharacterOrTheCellHeight) {
  EXPECT_EQ(CharacterHeight({"Tahoma", -11}), 11);
  EXPECT_EQ(CharacterHeight({"Tahoma", 20}), 16);
  EXPECT_EQ(CharacterHeight({"Tahoma", 1}), 1);
}

}  // namespace
}  // namespace qarvel
