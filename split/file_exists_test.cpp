#include "split/file_exists.h"

#include <gtest/gtest.h>

#include "tests/support/test_files.h"

namespace qarvel {
namespace {

using testing::ScopedTempDir;
using testing::WriteBytes;

// Names beyond any one ANSI code page are found as the file operations wrote
// them: as the UTF-8 that the program holds them in (on POSIX systems, as
// their bytes).
TEST(FileExistsTest, FilesAndFoldersAreThereAndMissingNamesAreNot) {
  const ScopedTempDir dir;
  for (const char* name :
       {"feed_4.xml", "拆分_4.xml", "한국_4.xml", "emoji😀_4.xml", "straße_4.xml"}) {
    const std::string path = dir.File(name);
    WriteBytes(path, "x");
    EXPECT_TRUE(FileExists(path)) << name;
  }
  EXPECT_TRUE(FileExists(dir.Path()));
  EXPECT_FALSE(FileExists(dir.File("feed_5.xml")));
  EXPECT_FALSE(FileExists(dir.File("拆分_5.xml")));
  EXPECT_FALSE(FileExists(dir.File("한국_5.xml")));
  EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace qarvel
