// The code-page facts as the system gives them, and the path rules as the
// program holds paths, with real files: the ANSI code page is the system's
// (936 or 1252), and paths are UTF-8 under both, so that the path rules step
// over no double-byte characters and a "\" after a Chinese name still ends a
// folder. tests/windows/run.sh runs these once under each code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "base/code_page.h"
#include "base/wide_text.h"
#include "split/feed_files.h"
#include "split/part_file_name.h"
#include "tests/support/test_files.h"

namespace qarvel {
namespace {

using testing::ScopedTempDir;
using testing::WriteBytes;

TEST(SystemCodePageTest, TheLocaleGivesTheExpectedAnsiCodePage) {
  const char* expected = std::getenv("QARVEL_EXPECTED_ACP");
  if (expected == nullptr) GTEST_SKIP() << "QARVEL_EXPECTED_ACP is not set";
  EXPECT_EQ(::GetACP(), static_cast<UINT>(std::atoi(expected)));
}

TEST(SystemCodePageTest, LeadBytesAreTheAnsiCodePages) {
  const CodePage& code_page = SystemCodePage();
  CPINFO info;
  ASSERT_TRUE(::GetCPInfo(CP_ACP, &info));
  switch (::GetACP()) {
    case 936:
      EXPECT_TRUE(code_page.IsDoubleByte());
      for (unsigned byte = 0; byte < 256; ++byte)
        EXPECT_EQ(code_page.IsLeadByte(byte), byte >= 0x81 && byte <= 0xFE) << byte;
      break;
    case 1252:
      EXPECT_FALSE(code_page.IsDoubleByte());
      for (unsigned byte = 0; byte < 256; ++byte) EXPECT_FALSE(code_page.IsLeadByte(byte));
      break;
    default:
      GTEST_SKIP() << "code page " << ::GetACP();
  }
  for (unsigned byte = 0; byte < 256; ++byte)
    EXPECT_EQ(code_page.IsLeadByte(byte), ::IsDBCSLeadByte(static_cast<BYTE>(byte)) != 0);
  EXPECT_EQ(&SystemCodePage(), &code_page);  // read once
}

TEST(SystemCodePageTest, WindowsPathRules) {
  EXPECT_EQ(SystemPathRules().name_delimiters, ".\\:");
  EXPECT_EQ(SystemPathRules().folder_separators, "\\:");
  EXPECT_EQ(PartFileName("D:/blog.old/feed", 1), "D:/blog_1.xml");  // no slash rule
}

// The same under every ANSI code page. Read as code page 936 bytes, the
// UTF-8 of 中 (E4 B8 AD) would be a lead byte too many before the "\" after
// it, and the dot of "a.b" would end the name.
TEST(SystemCodePageTest, PathsAreUtf8AndTheirRulesStepOverNoDoubleByteCharacters) {
  EXPECT_FALSE(PathCodePage().IsDoubleByte());
  const struct {
    const char* source;
    const char* part;
    const char* folder;
  } kCases[] = {
      {"D:\\exports\\feed.淺", "D:\\exports\\feed_1.xml", "D:\\exports\\"},
      {"D:\\exports\\淺", "D:\\exports\\淺_1.xml", "D:\\exports\\"},
      {"D:\\导出\\博客.xml", "D:\\导出\\博客_1.xml", "D:\\导出\\"},
      {"D:\\a.b\\中\\feed", "D:\\a.b\\中\\feed_1.xml", "D:\\a.b\\中\\"},
      {"D:\\한국\\emoji😀.xml", "D:\\한국\\emoji😀_1.xml", "D:\\한국\\"},
      {"D:\\straße\\かな", "D:\\straße\\かな_1.xml", "D:\\straße\\"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PartFileName(c.source, 1), c.part) << c.source;
    EXPECT_EQ(FolderOfSource(c.source, PathCodePage(), SystemPathRules()), c.folder) << c.source;
  }
}

// The file system cuts a path where the folder rule does: the source in the
// folder 中 is found there, and its part file lands beside it.
TEST(SystemCodePageTest, TheFileSystemAgreesWithTheFolderRule) {
  ScopedTempDir dir;
  const std::string base = dir.Path();
  ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(base + "\\中").c_str(), nullptr));
  const std::string source = base + "\\中\\feed.xml";
  WriteBytes(source, "<rss>\r\n");
  EXPECT_NE(::GetFileAttributesW((dir.path().wstring() + L"\\中\\feed.xml").c_str()),
            INVALID_FILE_ATTRIBUTES);

  const std::string folder = FolderOfSource(source, PathCodePage(), SystemPathRules());
  EXPECT_EQ(folder, base + "\\中\\");
  const SourceLines lines = LoadSourceLines(source);
  LineList part;
  LineStretch all;
  all.end = lines.measure.length;
  all.lines = lines.size();
  part.AppendLines(*lines.store, all);
  SavePartFile(part, PartFileName(source, 1));

  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(WideFromUtf8(folder + "*_1.xml").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(found.cFileName, L"feed_1.xml");
  EXPECT_FALSE(::FindNextFileW(search, &found));
  ::FindClose(search);
}

}  // namespace
}  // namespace qarvel
