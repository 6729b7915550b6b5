/*
 * Checks the part-name and folder rules against tables of source paths, each giving the expected
 * name of part 1 and the expected folder. Windows rules run under code page 936, where a backslash
 * can be a second byte. POSIX rules run under both a single-byte code page and 936, and both must
 * give the same cuts.
 */
#include "split/part_file_name.h"

#include <gtest/gtest.h>

namespace qarvel {
namespace {

// One source path, with the name PartFileName gives its part 1 and the folder FolderOfSource gives
// it.
struct NameCase {
  std::string_view source;
  std::string_view part_1;
  std::string_view folder;
};

// Windows paths with code page 936; "\x9C\\" is 淺, whose second byte is a
// backslash.
constexpr NameCase kWindowsGbkCases[] = {
    {"D:\\exports\\feed.xml", "D:\\exports\\feed_1.xml", "D:\\exports\\"},
    {"D:\\exports\\feed", "D:\\exports\\feed_1.xml", "D:\\exports\\"},
    {"D:\\exports\\feed.2008.xml", "D:\\exports\\feed.2008_1.xml", "D:\\exports\\"},
    {"D:\\exports\\feed.rss", "D:\\exports\\feed_1.xml", "D:\\exports\\"},
    {"D:\\exports\\feed.", "D:\\exports\\feed_1.xml", "D:\\exports\\"},
    {"D:\\exports\\.xml", "D:\\exports\\_1.xml", "D:\\exports\\"},
    {"D:\\blog.old\\feed", "D:\\blog.old\\feed_1.xml", "D:\\blog.old\\"},
    {"D:/blog.old/feed", "D:/blog_1.xml", "D:"},
    {"C:feed", "C:feed_1.xml", "C:"},
    {"feed.xml", "feed_1.xml", ""},
    {"D:\\导出\\博客.xml", "D:\\导出\\博客_1.xml", "D:\\导出\\"},
    {"D:\\exports\\feed.\x9C\\", "D:\\exports\\feed_1.xml", "D:\\exports\\"},
    {"D:\\exports\\\x9C\\", "D:\\exports\\\x9C\\_1.xml", "D:\\exports\\"},
    {"", "_1.xml", ""},
};

// Example: in "D:/blog.old/feed" the slash is an ordinary byte, so the last delimiter is the "."
// of "blog.old", which makes the stem "D:/blog"; the folder ends at ":".
TEST(PartFileNameTest, WindowsRulesUnderCodePage936) {
  const CodePage gbk = CodePage::Gbk();
  for (const NameCase& c : kWindowsGbkCases) {
    EXPECT_EQ(PartFileName(c.source, 1, gbk, kWindowsPathRules), c.part_1) << c.source;
    EXPECT_EQ(FolderOfSource(c.source, gbk, kWindowsPathRules), c.folder) << c.source;
  }
}

// With no double-byte characters, the backslash after 0x9C is itself the last delimiter and it is
// not ".", so the whole path stays as the stem and is also the folder.
TEST(PartFileNameTest, SingleByteCodePageEndsTheSearchAtEveryBackslash) {
  const CodePage none;
  EXPECT_EQ(PartFileName("D:\\exports\\feed.\x9C\\", 1, none, kWindowsPathRules),
            "D:\\exports\\feed.\x9C\\_1.xml");
  EXPECT_EQ(FolderOfSource("D:\\exports\\\x9C\\", none, kWindowsPathRules), "D:\\exports\\\x9C\\");
}

// "/" and "." cut whatever the code page: in UTF-8 the three bytes of 中
// (E4 B8 AD) all lie in 936's lead-byte range, yet the "/" or "." after them
// is no second byte.
TEST(PartFileNameTest, PosixRulesCutAtSlashAndDotWhateverTheCodePage) {
  const NameCase kCases[] = {
      {"/home/ann/feed.xml", "/home/ann/feed_1.xml", "/home/ann/"},
      {"/home/blog.old/feed", "/home/blog.old/feed_1.xml", "/home/blog.old/"},
      {"feed", "feed_1.xml", ""},
      {"a\\b.c:d", "a\\b_1.xml", ""},  // backslash and colon are ordinary bytes
      {"./x.rss", "./x_1.xml", "./"},
      {"v1.\xE4\xB8\xAD/feed", "v1.\xE4\xB8\xAD/feed_1.xml", "v1.\xE4\xB8\xAD/"},
      {"d/\xE4\xB8\xAD.xml", "d/\xE4\xB8\xAD_1.xml", "d/"},
  };
  // The default CodePage and Gbk must agree here, since "/" and "." lie below kLowestSecondByte.
  for (const CodePage& code_page : {CodePage(), CodePage::Gbk()}) {
    for (const NameCase& c : kCases) {
      EXPECT_EQ(PartFileName(c.source, 1, code_page, kPosixPathRules), c.part_1) << c.source;
      EXPECT_EQ(FolderOfSource(c.source, code_page, kPosixPathRules), c.folder) << c.source;
    }
  }
}

// Part numbers are written in decimal with no padding.
TEST(PartFileNameTest, PartNumbersTakeTheDigitsTheyNeed) {
  const CodePage gbk = CodePage::Gbk();
  EXPECT_EQ(PartFileName("D:\\exports\\feed.xml", 12, gbk, kWindowsPathRules),
            "D:\\exports\\feed_12.xml");
  EXPECT_EQ(PartFileName("f", 1000000, gbk, kWindowsPathRules), "f_1000000.xml");
}

}  // namespace
}  // namespace qarvel
