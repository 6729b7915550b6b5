// The one density rule: the text height a display's density gives, and the
// one rounding by which every length follows it.
#include "gui/density.h"

#include <gtest/gtest.h>

#include "gui/application.h"
#include "gui/backend.h"
#include "gui/button.h"
#include "gui/form.h"
#include "tests/support/fake_backend.h"

namespace qarvel {
namespace {

TEST(DensityTest, TheTextHeightFollowsTheDotsPerInch) {
  struct Case {
    int dots_per_inch;
    int text_height;
  };
  for (const Case& c : {Case{96, 13}, Case{120, 16}, Case{144, 20}, Case{168, 23}, Case{192, 26},
                        Case{288, 39}, Case{0, 13}, Case{-5, 13}}) {
    EXPECT_EQ(TextHeightAt(c.dots_per_inch), c.text_height) << c.dots_per_inch;
  }
}

TEST(DensityTest, LengthsRoundToTheNearestPixelAndHalvesAwayFromZero) {
  EXPECT_EQ(ScaleLength(39, 1, 2), 20);  // 19.5
  EXPECT_EQ(ScaleLength(-39, 1, 2), -20);
  EXPECT_EQ(ScaleLength(-11, 20, 13), -17);  // -16.9
  EXPECT_EQ(ScaleLength(133, 20, 13), 205);  // 204.6
  EXPECT_EQ(ScaledToDensity(32, 192), 64);
  EXPECT_EQ(ScaledToDensity(18, 144), 28);  // 27.7
}

TEST(DensityTest, EdgesThatMeetStillMeetOnceScaled) {
  // Two boxes side by side and one below, each scaled where its edges stand.
  const TRect left{10, 5, 7, 9};
  const TRect right{17, 5, 7, 9};
  const TRect below{10, 14, 14, 3};
  for (const int text_height : {16, 20, 23, 26}) {
    const TRect l = ScaleEdges(left, text_height, 13);
    const TRect r = ScaleEdges(right, text_height, 13);
    const TRect b = ScaleEdges(below, text_height, 13);
    EXPECT_EQ(l.left + l.width, r.left) << text_height;
    EXPECT_EQ(l.top + l.height, b.top) << text_height;
    EXPECT_EQ(b.left + b.width, r.left + r.width) << text_height;
  }
}

// A form is scaled to the display's density once, when it is first shown,
// before the backend realises it.
TEST(DensityTest, AFormIsScaledToTheDisplaysDensityWhenFirstShown) {
  TFakeBackend backend;
  TScopedBackend scoped(backend);
  TApplication application;
  TScopedApplication scoped_application(application);
  backend.dots_per_inch = 144;
  TForm form("Form");
  form.SetClientSize(489, 133);
  TButton* button = form.Create<TButton>("Button", {406, 88, 75, 25});
  form.Show();
  EXPECT_EQ(form.ClientWidth(), 752);
  EXPECT_EQ(form.ClientHeight(), 205);
  EXPECT_EQ(form.Font().height, -17);
  EXPECT_EQ(button->Bounds(), (TRect{625, 135, 115, 39}));
  form.Close();
  form.Show();  // once only
  EXPECT_EQ(form.ClientWidth(), 752);
}

// The desktop's density (Xft.dpi) wins over the screen's where it is set.
TEST(DisplayDotsPerInchTest, TheDesktopsDensityWinsWhereItIsSet) {
  EXPECT_EQ(DisplayDotsPerInch(192.0, 96.0), 192);
  EXPECT_EQ(DisplayDotsPerInch(143.6, 96.0), 144);
  EXPECT_EQ(DisplayDotsPerInch(std::nullopt, 95.7), 96);
  EXPECT_EQ(DisplayDotsPerInch(0.0, 120.0), 120);
  EXPECT_EQ(DisplayDotsPerInch(std::nullopt, 0.0), 0);
}

}  // namespace
}  // namespace qarvel
