#include "split/file_exists.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_files.h"

namespace qarvel {
namespace {

using testing::ScopedTempDir;
using testing::WriteBytes;

// A name of double-byte characters (拆分 in code page 936) is found as the
// file operations wrote it: on Windows through the ANSI code page, whatever
// that is.
TEST(FileExistsTest, FilesAndFoldersAreThereAndMissingNamesAreNot) {
  const ScopedTempDir dir;
  const std::string plain = dir.File("feed_4.xml");
  const std::string double_byte = dir.File("\xB2\xF0\xB7\xD6_4.xml");
  WriteBytes(plain, "x");
  WriteBytes(double_byte, "x");
  EXPECT_TRUE(FileExists(plain));
  EXPECT_TRUE(FileExists(double_byte));
  EXPECT_TRUE(FileExists(dir.path().string()));
  EXPECT_FALSE(FileExists(dir.File("feed_5.xml")));
  EXPECT_FALSE(FileExists(dir.File("\xB2\xF0\xB7\xD6_5.xml")));
  EXPECT_FALSE(FileExists(""));
}

// Only a folder is one; a file, a missing name and an empty one are not.
TEST(FileExistsTest, FolderExistsOnlyForFolders) {
  const ScopedTempDir dir;
  std::filesystem::create_directory(dir.path() / "out");
  const std::string file = dir.File("feed.xml");
  WriteBytes(file, "x");
  EXPECT_TRUE(FolderExists(dir.File("out")));
  EXPECT_TRUE(FolderExists(dir.path().string()));
  EXPECT_FALSE(FolderExists(file));
  EXPECT_FALSE(FolderExists(dir.File("missing")));
  EXPECT_FALSE(FolderExists(""));
}

}  // namespace
}  // namespace qarvel
