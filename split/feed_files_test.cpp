// The file operations on real files, the same on every system.
#include "split/feed_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "split/part_file_name.h"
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
  const SourceLines lines = LoadSourceLines(source);
  EXPECT_EQ(lines.size(), 5);
  EXPECT_EQ(lines.measure.length, bytes.size());

  LineList part;
  part.AppendLines(*lines.store, 0, bytes.size(), {5, 2, false});
  const std::string name = dir.File("feed_1.xml");
  WriteBytes(name, std::string(1000, 'o'));  // an older, longer file is replaced
  SavePartFile(part, name);
  EXPECT_EQ(ReadBytes(name), "<rss>\r\n<item>\r\n\xB2\xE2\t \r\n</item>\x1A\r\n\r\n");

  SavePartFile(LineList(), name);
  EXPECT_EQ(ReadBytes(name), "");
  EXPECT_EQ(ReadBytes(source), bytes);
}

// A part file written but not put in place leaves nothing behind; put in
// place, it replaces what had its name.
TEST(FeedFilesTest, APartFileTakesItsNameOnlyWhenPutInPlace) {
  ScopedTempDir dir;
  const std::string name = dir.File("feed_1.xml");
  WriteBytes(name, "old");
  LineList part;
  part.Append("new");
  SystemFeedFiles files;
  {
    const auto written = files.WritePartFile(part, name);
    EXPECT_TRUE(std::filesystem::exists(TemporaryPartName(name)));
    EXPECT_EQ(ReadBytes(name), "old");
  }
  EXPECT_FALSE(std::filesystem::exists(TemporaryPartName(name)));
  EXPECT_EQ(ReadBytes(name), "old");
  files.WritePartFile(part, name)->Commit();
  EXPECT_EQ(ReadBytes(name), "new\r\n");
  EXPECT_FALSE(std::filesystem::exists(TemporaryPartName(name)));
}

}  // namespace
}  // namespace qarvel
