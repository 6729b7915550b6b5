// Where a box's parts go, for the measures of either backend's look.
#include "gui/box_layout.h"

#include <gtest/gtest.h>

namespace qarvel {
namespace {

// A box drawn by the class library at 96 dots per inch: margins of 12, an
// icon of 32, a button of 75 x 23 with twice the margin beside it, a title
// bar of 18.
constexpr TBoxMetrics kDrawn = {12, 12, 12, 75, 23, 24, 32, 18, 24};
// A box made of native controls: dialog-unit margins, no icon, the caption
// padded by one square.
constexpr TBoxMetrics kNative = {12, 13, 16, 75, 23, 12, 0, 18, 18};

TEST(BoxLayoutTest, TheContentAtTheMarginsAndTheButtonCentredBelowIt) {
  struct Case {
    const char* what;
    TBoxMetrics metrics;
    TSize text;
    int caption_width;
    TBoxLayout layout;
  };
  const Case cases[] = {
      {"text wider than the rest, taller than the icon",
       kDrawn,
       {300, 60},
       40,
       {{368, 119}, {12, 12, 32, 32}, {56, 12, 300, 60}, {146, 84, 75, 23}}},
      {"a text lower than the icon is centred beside it",
       kDrawn,
       {300, 16},
       40,
       {{368, 91}, {12, 12, 32, 32}, {56, 20, 300, 16}, {146, 56, 75, 23}}},
      {"no caption: still room for the title bar's buttons",
       kDrawn,
       {20, 16},
       0,
       {{132, 91}, {12, 12, 32, 32}, {56, 20, 20, 16}, {28, 56, 75, 23}}},
      {"a long caption beside six squares of the title bar",
       kDrawn,
       {20, 16},
       200,
       {{332, 91}, {12, 12, 32, 32}, {56, 20, 20, 16}, {128, 56, 75, 23}}},
      {"a short text under a low title bar: the button and its margins",
       {12, 12, 12, 75, 23, 24, 0, 4, 0},
       {20, 16},
       0,
       {{123, 75}, {}, {12, 12, 20, 16}, {24, 40, 75, 23}}},
      {"native: no icon",
       kNative,
       {300, 26},
       40,
       {{324, 91}, {}, {12, 13, 300, 26}, {124, 55, 75, 23}}},
      {"native: the caption padded by one square",
       kNative,
       {30, 13},
       150,
       {{276, 78}, {}, {12, 13, 30, 13}, {100, 42, 75, 23}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayOutBox(c.metrics, c.text, c.caption_width), c.layout) << c.what;
  }
}

TEST(BoxLayoutTest, TheTextLimitLeavesRoomForTheFrameWithinTheScreensShare) {
  EXPECT_EQ(BoxTextLimit(kDrawn, 1024, 200), 1024 * 5 / 8 - 68);
  EXPECT_EQ(BoxTextLimit(kDrawn, 200, 200), 200);  // never narrower than the least
  EXPECT_EQ(BoxTextLimit(kNative, 1024, 200), 1024 * 5 / 8 - 24);
}

TEST(BoxLayoutTest, CentredInTheArea) {
  EXPECT_EQ(CentredIn({0, 0, 1024, 768}, {324, 91}), (TRect{350, 338, 324, 91}));
  EXPECT_EQ(CentredIn({1920, 30, 1280, 994}, {301, 100}), (TRect{2409, 477, 301, 100}));
  EXPECT_EQ(CentredIn({0, 0, 100, 100}, {301, 101}), (TRect{-100, 0, 301, 101}));
}

}  // namespace
}  // namespace qarvel
