// Scaling decoded pixels: the size asked for, the same pixels at the same
// size, and smooth edges rather than steps.
#include "gui/bitmap_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace qarvel {
namespace {

// A bitmap whose left half is black and right half white.
TBitmap Edge(int width, int height) {
  TBitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t value = x < width / 2 ? 0 : 255;
      bitmap.rgb.insert(bitmap.rgb.end(), {value, value, value});
    }
  }
  return bitmap;
}

TEST(BitmapScaleTest, TheSameSizeKeepsThePixels) {
  const TBitmap edge = Edge(12, 4);
  const TBitmap same = ScaleBitmap(edge, 12, 4);
  EXPECT_EQ(same.rgb, edge.rgb);
}

TEST(BitmapScaleTest, EnlargingBlendsAnEdgeAndKeepsFlatColours) {
  const TBitmap scaled = ScaleBitmap(Edge(12, 4), 23, 9);
  ASSERT_EQ(scaled.width, 23);
  ASSERT_EQ(scaled.height, 9);
  ASSERT_EQ(scaled.rgb.size(), 23u * 9u * 3u);
  std::set<int> row;
  for (int x = 0; x < 23; ++x) row.insert(scaled.rgb[(4 * 23 + x) * 3]);
  // Black far left, white far right, and shades between them at the edge.
  EXPECT_EQ(scaled.rgb[(4 * 23) * 3], 0);
  EXPECT_EQ(scaled.rgb[(4 * 23 + 22) * 3], 255);
  // A nearest-pixel scaling would give black and white only.
  EXPECT_GT(row.size(), 2u) << "an edge scaled in steps";
  // Every row alike, to the rounding: the picture has no vertical change.
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 23; ++x) {
      EXPECT_NEAR(scaled.rgb[(y * 23 + x) * 3], scaled.rgb[(4 * 23 + x) * 3], 1) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace qarvel
