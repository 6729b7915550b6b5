/*
 * Checks FirstPositionShowing against a table of positions, and that each position found shows the
 * units while the one before it does not.
 */
#include "base/progress_share.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace qarvel {
namespace {

// The position found shows the units and the one before it does not.
TEST(ProgressShareTest, TheFirstPositionShowingAUnitAndNoEarlier) {
  struct Case {
    std::int64_t units, scale, maximum, first;
  };
  // With maximum near 2^62, units times maximum passes 64 bits, so these cases need the 128-bit
  // product.
  constexpr std::int64_t kHuge = std::int64_t{1} << 62;
  for (const Case& c :
       {Case{0, 100, 1000, 0}, Case{1, 100, 1000, 10}, Case{1, 3, 10, 4}, Case{2, 3, 10, 7},
        Case{3, 3, 10, 10}, Case{1, 349, 7, 1}, Case{50, 100, kHuge, kHuge / 2},
        Case{1, 100, kHuge + 1, kHuge / 100 + 1}}) {
    const std::int64_t first = FirstPositionShowing(c.units, c.scale, c.maximum);
    EXPECT_EQ(first, c.first) << c.units << "/" << c.scale << " of " << c.maximum;
    const auto share = [&](std::int64_t p) {
      // The share is worked out again here, rounded down as the header defines it, independently
      // of the function under test.
      return static_cast<std::int64_t>(static_cast<unsigned __int128>(p) * c.scale / c.maximum);
    };
    EXPECT_GE(share(first), c.units);
    if (first > 0) {
      EXPECT_LT(share(first - 1), c.units);
    }
  }
  EXPECT_EQ(FirstPositionShowing(101, 100, 1000), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace qarvel
