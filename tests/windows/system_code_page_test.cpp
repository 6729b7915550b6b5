// The code-page facts and path rules as the system gives them, with real
// files: under code page 936 the bytes 0x9C 0x5C are one character (淺), under
// code page 1252 they are "œ" and a folder separator. tests/windows/run.sh
// runs these once under each.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "base/code_page.h"
#include "split/feed_files.h"
#include "split/part_file_name.h"
#include "split/path_rules.h"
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

// "\x9C\\" is 淺 under code page 936.
TEST(SystemCodePageTest, NameAndFolderRulesFollowTheCodePage) {
  const struct {
    const char* source;
    const char* part_936;
    const char* part_1252;
    const char* folder_936;
    const char* folder_1252;
  } kCases[] = {
      {"D:\\exports\\feed.\x9C\\", "D:\\exports\\feed_1.xml", "D:\\exports\\feed.\x9C\\_1.xml",
       "D:\\exports\\", "D:\\exports\\feed.\x9C\\"},
      {"D:\\exports\\\x9C\\", "D:\\exports\\\x9C\\_1.xml", "D:\\exports\\\x9C\\_1.xml",
       "D:\\exports\\", "D:\\exports\\\x9C\\"},
      {"D:\\\x9C\\feed.xml", "D:\\\x9C\\feed_1.xml", "D:\\\x9C\\feed_1.xml", "D:\\", "D:\\\x9C\\"},
      {"D:\\x\x9C\x9C\\feed", "D:\\x\x9C\x9C\\feed_1.xml", "D:\\x\x9C\x9C\\feed_1.xml",
       "D:\\x\x9C\x9C\\", "D:\\x\x9C\x9C\\"},
  };
  const UINT acp = ::GetACP();
  if (acp != 936 && acp != 1252) GTEST_SKIP() << "code page " << acp;
  for (const auto& c : kCases) {
    EXPECT_EQ(PartFileName(c.source, 1), acp == 936 ? c.part_936 : c.part_1252) << c.source;
    EXPECT_EQ(FolderOfSource(c.source, SystemCodePage(), SystemPathRules()),
              acp == 936 ? c.folder_936 : c.folder_1252)
        << c.source;
  }
}

// The file system cuts "<dir>\\\x9C\\feed.xml" where our folder rule does: under
// 936 it is the file 淺feed.xml in <dir>, under 1252 feed.xml in the folder œ.
// The part file lands in the folder that the rule names for the source.
TEST(SystemCodePageTest, TheFileSystemAgreesWithTheFolderRule) {
  const UINT acp = ::GetACP();
  if (acp != 936 && acp != 1252) GTEST_SKIP() << "code page " << acp;
  ScopedTempDir dir;
  const std::string base = dir.path().string();
  const std::string source = base + "\\\x9C\\feed.xml";
  if (acp == 1252) {
    ASSERT_TRUE(::CreateDirectoryA((base + "\\\x9C").c_str(), nullptr));
  }
  WriteBytes(source, "<rss>\r\n");
  const std::wstring wide_base = dir.path().wstring();
  const std::wstring wide_source =
      acp == 936 ? wide_base + L"\\\u6DFAfeed.xml" : wide_base + L"\\\u0153\\feed.xml";
  EXPECT_NE(::GetFileAttributesW(wide_source.c_str()), INVALID_FILE_ATTRIBUTES);

  const std::string folder = FolderOfSource(source, SystemCodePage(), SystemPathRules());
  EXPECT_EQ(folder, acp == 936 ? base + "\\" : base + "\\\x9C\\");
  const SourceLines lines = LoadSourceLines(source);
  LineList part;
  part.AppendLines(*lines.store, 0, lines.measure.length, {lines.size(), 0, false});
  SavePartFile(part, PartFileName(source, 1));

  WIN32_FIND_DATAA found;
  const HANDLE search = ::FindFirstFileA((folder + "*_1.xml").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(found.cFileName, acp == 936 ? "\x9C\\feed_1.xml" : "feed_1.xml");
  EXPECT_FALSE(::FindNextFileA(search, &found));
  ::FindClose(search);
}

}  // namespace
}  // namespace qarvel
