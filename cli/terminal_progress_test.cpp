/*
 * Checks that the bar redraws once per visible change over a maximum beyond 32 bits, and that
 * Finish writes nothing when no bar was drawn.
 */
#include "cli/terminal_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qarvel::cli {
namespace {

TEST(TerminalProgressTest, RedrawsOnlyWhenTheBarOrPercentChanges) {
  std::vector<std::string> drawn;
  TerminalProgress bar([&](std::string_view s) { drawn.emplace_back(s); }, 10);
  const std::int64_t maximum = 3'000'000'000;  // beyond 32 bits
  bar.SetMaximum(maximum);
  // Each percent spans 30,000,000 positions, so steps of 997 land in every percent.
  for (std::int64_t p = 2; p <= maximum; p += 997) bar.SetPosition(p);
  // The loop's last step may fall short of the maximum; this draws 100% if so.
  bar.SetPosition(maximum);
  bar.Finish();

  // One drawing at the maximum, one per percent, and the closing line end.
  ASSERT_EQ(drawn.size(), 1u + 100 + 1);
  EXPECT_EQ(drawn.front(), "\r[          ]   0%");
  EXPECT_EQ(drawn[drawn.size() - 2], "\r[##########] 100%");
  EXPECT_EQ(drawn.back(), "\n");
  // No drawing repeats the one before it.
  for (std::size_t i = 1; i + 1 < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]);
}

TEST(TerminalProgressTest, FinishWritesNothingWhenNothingWasDrawn) {
  int calls = 0;
  TerminalProgress bar([&](std::string_view) { ++calls; });
  bar.Finish();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace qarvel::cli
