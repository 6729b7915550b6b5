/*
 * Checks that TProgressScale keeps a divisor of one up to INT32_MAX and, above it, takes the
 * rounded-up quotient, so that mapped counts stay in range.
 */
#include "ui/progress_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace qarvel {
namespace {

constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

TEST(ProgressScaleTest, CountsThatFitPassUnchanged) {
  for (std::int64_t maximum : {std::int64_t{1}, std::int64_t{65'536}, kMax32}) {
    const TProgressScale scale(maximum);
    EXPECT_EQ(scale.Divisor(), 1);
    EXPECT_EQ(scale.ToBar(maximum), maximum);
    EXPECT_EQ(scale.ToBar(2), 2);
  }
}

TEST(ProgressScaleTest, LargerMaximaAreDividedToFit) {
  struct Case {
    std::int64_t maximum;
    std::int64_t divisor;
  };
  // INT64_MAX is (2^32 + 2) times INT32_MAX plus 1, so its divisor rounds up to 2^32 + 3; 2 *
  // kMax32 + 1 likewise needs 3.
  for (const Case& c :
       {Case{kMax32 + 1, 2}, Case{2 * kMax32, 2}, Case{2 * kMax32 + 1, 3},
        Case{std::numeric_limits<std::int64_t>::max(), (std::int64_t{1} << 32) + 3}}) {
    const TProgressScale scale(c.maximum);
    EXPECT_EQ(scale.Divisor(), c.divisor) << c.maximum;
    EXPECT_LE(scale.ToBar(c.maximum), kMax32);
    EXPECT_EQ(scale.ToBar(c.maximum), c.maximum / c.divisor);
    EXPECT_EQ(scale.ToBar(c.maximum / 2), c.maximum / 2 / c.divisor);
  }
}

}  // namespace
}  // namespace qarvel
