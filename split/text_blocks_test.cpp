#include "split/text_blocks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/memory_feed_files.h"

namespace qarvel {
namespace {

TEST(TextBlocksTest, ABlockEndsAfterItsLastWholeLineEnd) {
  const struct {
    std::string_view bytes;
    bool ends_text;
    std::size_t cut;
  } kCases[] = {
      {"ab\ncd", false, 3},     {"ab\r\ncd", false, 4},
      {"ab\rcd", false, 3},     {"a\nb\r", false, 2},      // the LF may follow the CR
      {"ab\n\r", false, 3},                                // and this CR's
      {"ab\r\n", false, 4},     {"abcdefghij", false, 4},  // no line end: kHeldBack bytes wait
      {"abcdef", false, 0},                                // too short to give anything yet
      {"abcdefghij", true, 10},                            // the end of the text: all of it
      {"ab\r", true, 3},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(BlockCut(c.bytes, c.ends_text), c.cut)
        << ::testing::PrintToString(std::string(c.bytes));
  }
}

// Texts of line ends, tags and long lines read in blocks of every small size:
// the blocks join up to the text, none ends inside a CR LF, and one ends
// inside a line only when it holds no line end.
TEST(TextBlocksTest, BlocksOfEverySizeJoinUpToTheTextAndTearNothing) {
  std::mt19937 random(7);
  const char* const kPieces[] = {"\r\n", "\n", "\r", "<item>", "</item>", "x", "yy", "\r\r\n"};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += kPieces[random() % std::size(kPieces)];
    if (round % 5 == 0) text += std::string(50, 'z');  // a last line longer than a block
    const auto store = testing::MemoryStore(text);
    for (std::size_t block = kHeldBack + 1; block <= 24; ++block) {
      SCOPED_TRACE(::testing::PrintToString(text) + " in blocks of " + std::to_string(block));
      std::string joined;
      ByteBuffer buffer;
      ReadBlocks(
          *store, 0, text.size(), buffer,
          [&](std::string_view bytes, std::uint64_t offset) {
            EXPECT_EQ(offset, joined.size());
            EXPECT_LE(bytes.size(), block);
            const std::size_t end = joined.size() + bytes.size();
            if (end < text.size()) {
              EXPECT_FALSE(text[end - 1] == '\r' && text[end] == '\n');
              const bool ends_line = text[end - 1] == '\r' || text[end - 1] == '\n';
              EXPECT_TRUE(ends_line || bytes.find_first_of("\r\n") == std::string_view::npos);
            }
            joined += bytes;
            return true;
          },
          block);
      EXPECT_EQ(joined, text);
    }
  }
}

TEST(TextBlocksTest, ReadingStopsWhenTheTakerSaysSo) {
  const auto store = testing::MemoryStore("a\nb\nc\nd\ne\nf\ng\nh\n");
  int blocks = 0;
  ByteBuffer buffer;
  ReadBlocks(
      *store, 0, store->Size(), buffer,
      [&](std::string_view, std::uint64_t) { return ++blocks < 2; }, 8);
  EXPECT_EQ(blocks, 2);
}

}  // namespace
}  // namespace qarvel
