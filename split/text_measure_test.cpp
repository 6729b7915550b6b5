#include "split/text_measure.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/memory_feed_files.h"

namespace qarvel {
namespace {

void ExpectSame(const TextMeasure& got, const TextMeasure& expected) {
  EXPECT_EQ(got.length, expected.length);
  EXPECT_EQ(got.lines, expected.lines);
  EXPECT_EQ(got.counts.cr, expected.counts.cr);
  EXPECT_EQ(got.counts.lf, expected.counts.lf);
  EXPECT_EQ(got.counts.crlf, expected.counts.crlf);
}

// Texts of line ends and a few other bytes, so that the cuts between threads
// and between blocks meet CR LF pairs, runs of CRs, NULs and texts without a
// last line end.
TEST(TextMeasureTest, EveryNumberOfThreadsAndBlockSizeMeasuresAsOnePass) {
  std::mt19937 random(16);
  const char kBytes[] = {'\r', '\n', 'a', '\r', '<', '\0'};
  for (int round = 0; round < 120; ++round) {
    std::string text(random() % 300, 'x');
    const bool with_nul = round % 3 == 0;
    for (char& c : text) c = kBytes[random() % (with_nul ? 6 : 5)];
    const TextMeasure expected = MeasureText(text);
    const auto store = testing::MemoryStore(text);
    RunThreads run_threads(4);
    for (std::size_t threads : {1u, 2u, 3u, 16u}) {
      for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{9}, kBlockSize}) {
        SCOPED_TRACE(::testing::PrintToString(text) + " on " + std::to_string(threads) +
                     " in blocks of " + std::to_string(block));
        ExpectSame(MeasureStore(*store, run_threads, threads, block), expected);
      }
    }
  }
}

TEST(TextMeasureTest, LargeTextOnAllThreads) {
  std::string text;
  for (int i = 0; i < 1'000'000; ++i) text += i % 7 ? "<p>some line</p>\r\n" : "\r\r\n\n";
  for (const unsigned count : {1u, 8u, 64u}) {
    SCOPED_TRACE(count);
    RunThreads threads(count);
    ExpectSame(MeasureStoreOnAllThreads(*testing::MemoryStore(text), threads), MeasureText(text));
  }
}

}  // namespace
}  // namespace qarvel
