#include "split/run_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "split/text_blocks.h"
#include "tests/support/memory_feed_files.h"

namespace qarvel {
namespace {

TEST(RunReportTest, BlankAndClosingLinesWhetherWholeOrInPieces) {
  const struct {
    std::string_view line;
    bool holds;
  } kCases[] = {
      {"", true},
      {" \t ", true},
      {"</channel>", true},
      {"  </channel></rss>\t", true},
      {"</rss> </rss>", true},
      {"</", false},
      {"</channel", false},
      {"</channel>x", false},
      {"</rs>", false},
      {"</item>", false},
      {"x", false},
      {"<rss>", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.line));
    EXPECT_EQ(IsBlankOrClosingLine(c.line), c.holds);
    for (std::size_t cut = 0; cut <= c.line.size(); ++cut) {
      BlankOrClosingLineTest test;
      test.Take(c.line.substr(0, cut));
      test.Take(c.line.substr(cut));
      EXPECT_EQ(test.Holds(), c.holds) << cut;
    }
  }
}

// A stretch longer than a block, with a CR LF torn apart by the block's edge
// at every position near it, and lines longer than a block.
TEST(RunReportTest, LinesAreToldApartAcrossTheBlocksTheyAreReadIn) {
  for (std::size_t at = kBlockSize - 3; at <= kBlockSize + 1; ++at) {
    SCOPED_TRACE(at);
    // Line 0 ends right before `at`; then a blank line, the closing tags
    // after a blank longer than a block, and two lines that count.
    std::string text = std::string(at - 1, 'x') + "\r\n";
    text += "  \r\n";
    text += std::string(kBlockSize + 5, ' ') + "</channel>\n";
    text += "</rss>\r";
    text += "y\n";
    text += std::string(kBlockSize * 2, 'z');  // no line end at the end
    const auto store = testing::MemoryStore(text);
    LeftOutLines lines;
    ByteBuffer block;
    lines.Add(10, 6, [&](const std::function<void(std::string_view)>& take) {
      ReadBlocks(*store, 0, text.size(), block, [&](std::string_view bytes, std::uint64_t) {
        take(bytes);
        return true;
      });
    });
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.First(), (std::vector<std::int64_t>{11, 15, 16}));
  }
}

}  // namespace
}  // namespace qarvel
