#include "gui/progress_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "gui/form.h"
#include "tests/support/recording_peer.h"

namespace qarvel {
namespace {

class ProgressBarTest : public ::testing::Test {
 protected:
  ProgressBarTest() : bar(*form.Create<TProgressBar>("pbWork", {24, 98, 353, 9})) {
    bar.AttachPeer(std::make_unique<testing::RecordingPeer>(changes));
  }
  int Draws() const {
    return static_cast<int>(std::count(changes.begin(), changes.end(), TChange::kProgress));
  }

  TForm form{"Form"};
  TProgressBar& bar;
  std::vector<TChange> changes;
};

// A new bar draws empty and counts from 0 to 100: each position fills that
// share of the 349 inner pixels, and none lies outside the range.
TEST_F(ProgressBarTest, ANewBarFillsByHundredths) {
  struct Case {
    int position;
    int filled;
  };
  EXPECT_EQ(bar.FilledWidth(), 0);
  for (const Case& c :
       {Case{1, 3}, Case{50, 174}, Case{99, 345}, Case{100, 349}, Case{250, 349}, Case{-5, 0}}) {
    bar.SetPosition(c.position);
    EXPECT_EQ(bar.FilledWidth(), c.filled) << c.position;
  }
}

TEST_F(ProgressBarTest, DrawsOnlyWhenTheFilledWidthChanges) {
  bar.SetMax(1'000'000);
  for (std::int32_t position = 2; position <= 1'000'000; ++position) bar.SetPosition(position);
  EXPECT_EQ(bar.FilledWidth(), 349);
  // One draw per filled pixel at most, not one per position.
  EXPECT_EQ(Draws(), 349);
}

// Positions in any order, over ranges of every size: a draw exactly when the
// filled width differs from the one drawn last.
TEST_F(ProgressBarTest, DrawsExactlyWhenTheFilledWidthChangesInAnyOrder) {
  std::mt19937 random(7);
  for (const std::int32_t max : {1, 7, 349, 350, 351, 1000, 123'457, 70'000'000}) {
    bar.SetRange(0, max);
    std::uniform_int_distribution<std::int32_t> position(-2, max + 2);
    for (int step = 0; step < 2000; ++step) {
      const int drawn = bar.FilledWidth();
      const int draws = Draws();
      bar.SetPosition(step % 5 == 0 ? position(random) : bar.Position() + step % 3);
      EXPECT_EQ(Draws() - draws, bar.FilledWidth() != drawn ? 1 : 0) << max << " " << step;
    }
  }
}

TEST_F(ProgressBarTest, SameStateDrawsNothing) {
  bar.SetPosition(50);
  const int draws = Draws();
  bar.SetPosition(50);
  bar.SetMax(100);
  EXPECT_EQ(Draws(), draws);
}

TEST_F(ProgressBarTest, TakesTheFull32BitRange) {
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  bar.SetMax(max);
  bar.SetPosition(max);
  EXPECT_EQ(bar.Max(), max);
  EXPECT_EQ(bar.Position(), max);
  EXPECT_EQ(bar.FilledWidth(), 349);
  bar.SetPosition(max / 2);
  EXPECT_EQ(bar.FilledWidth(), 174);
}

TEST_F(ProgressBarTest, KeepsThePositionInsideTheRange) {
  bar.SetMax(70'000);
  bar.SetPosition(69'999);
  EXPECT_EQ(bar.Position(), 69'999);
  bar.SetMax(10);
  EXPECT_EQ(bar.Position(), 10);
  bar.SetPosition(-5);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetRange(5, 1);
  EXPECT_EQ(bar.Max(), 5);
  EXPECT_EQ(bar.Position(), 5);
  EXPECT_EQ(bar.FilledWidth(), 0);
}

TEST_F(ProgressBarTest, ResizingRedrawsThroughBoundsNotProgress) {
  bar.SetPosition(50);
  changes.clear();
  bar.SetBounds({24, 98, 104, 9});
  EXPECT_EQ(changes, std::vector<TChange>{TChange::kBounds});
  EXPECT_EQ(bar.FilledWidth(), 50);
  bar.SetPosition(51);  // 100 * 51 / 100 = 51: a new width, drawn
  EXPECT_EQ(Draws(), 1);
}

}  // namespace
}  // namespace qarvel
