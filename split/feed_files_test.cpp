// The file operations on real files, the same on every system.
#include "split/feed_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "split/part_file_name.h"
#include "split/run_threads.h"
#include "tests/support/test_files.h"

namespace qarvel {
namespace {

using testing::ReadBytes;
using testing::ScopedTempDir;
using testing::WriteBytes;

// The names in `folder` that end as temporary part files do.
std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().string().ends_with(kTemporarySuffix)) found.push_back(entry.path().string());
  return found;
}

TEST(FeedFilesTest, LoadsLinesAndWritesThemWithCrLf) {
  ScopedTempDir dir;
  const std::string source = dir.File("feed.xml");
  const std::string bytes = "<rss>\n<item>\r\n\xB2\xE2\t \r</item>\x1A\r\n\r\n";
  WriteBytes(source, bytes);
  SystemFeedFiles files;
  RunThreads threads(2);
  const SourceLines lines = LoadSourceLines(files, source, threads);
  EXPECT_EQ(lines.size(), 5);
  EXPECT_EQ(lines.measure.length, bytes.size());

  LineList part;
  LineStretch all;
  all.end = bytes.size();
  all.lines = 5;
  all.lone_ends = 2;
  part.AppendLines(*lines.store, all);
  const std::string name = dir.File("feed_1.xml");
  WriteBytes(name, std::string(1000, 'o'));  // an older, longer file is replaced
  SavePartFile(part, name);
  EXPECT_EQ(ReadBytes(name), "<rss>\r\n<item>\r\n\xB2\xE2\t \r\n</item>\x1A\r\n\r\n");

  SavePartFile(LineList(), name);
  EXPECT_EQ(ReadBytes(name), "");
  EXPECT_EQ(ReadBytes(source), bytes);
}

// A part file written but not put in place leaves nothing behind, whether
// its name was free or not; put in place, it replaces what had its name.
TEST(FeedFilesTest, APartFileTakesItsNameOnlyWhenPutInPlace) {
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an older part file" : "a free name");
    ScopedTempDir dir;
    const std::string name = dir.File("feed_1.xml");
    if (existing) WriteBytes(name, "old");
    LineList part;
    part.Append("new");
    SystemFeedFiles files;
    LineList::Scratch scratch;
    WritePartFile(files, part, name, scratch);
    EXPECT_EQ(std::filesystem::exists(name), existing);
    if (existing) {
      EXPECT_EQ(ReadBytes(name), "old");
    }
    EXPECT_EQ(TemporaryFiles(dir.path()), std::vector<std::string>());
    WritePartFile(files, part, name, scratch)->Commit();
    EXPECT_EQ(ReadBytes(name), "new\r\n");
    EXPECT_EQ(TemporaryFiles(dir.path()), std::vector<std::string>());
  }
}

}  // namespace
}  // namespace qarvel
