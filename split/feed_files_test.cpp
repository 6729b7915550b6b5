// The file operations on real files, the same on every system.
#include "split/feed_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace qarvel {
namespace {

using testing::ReadBytes;
using testing::ScopedTempDir;
using testing::WriteBytes;

TEST(FeedFilesTest, LoadsLinesAndWritesThemWithCrLf) {
  ScopedTempDir dir;
  const std::string source = dir.File("feed.xml");
  const std::string bytes = "<rss>\n<item>\r\n\xB2\xE2\t \r</item>\x1A\r\n\r\n";
  WriteBytes(source, bytes);
  const LineList lines = LoadSourceLines(source);
  EXPECT_EQ(lines.Entries(),
            (std::vector<std::string>{"<rss>", "<item>", "\xB2\xE2\t ", "</item>\x1A", ""}));

  const std::string part = dir.File("feed_1.xml");
  WriteBytes(part, std::string(1000, 'o'));  // an older, longer file is replaced
  SavePartFile(lines, part);
  EXPECT_EQ(ReadBytes(part), "<rss>\r\n<item>\r\n\xB2\xE2\t \r\n</item>\x1A\r\n\r\n");

  SavePartFile(LineList(), part);
  EXPECT_EQ(ReadBytes(part), "");
  EXPECT_EQ(ReadBytes(source), bytes);
}

}  // namespace
}  // namespace qarvel
