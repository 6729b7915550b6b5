#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text_rules.h"
#include "base/utf16.h"
#include "base/wide_text.h"
#include "split/feed_files.h"
#include "split/part_file_name.h"
#include "tests/support/failure_text.h"
#include "tests/support/line_list_text.h"
#include "tests/support/test_files.h"

namespace qarvel {
namespace {

using testing::AllLines;

using testing::FailureText;
using testing::ReadBytes;
using testing::ScopedTempDir;
using testing::WriteBytes;

// An open handle of "another program", with the access and sharing it asks for.
class OtherOpen {
 public:
  OtherOpen(const std::string& path, DWORD access, DWORD share)
      : handle_(::CreateFileW(WideFromUtf8(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path << " error " << ::GetLastError();
  }
  ~OtherOpen() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

 private:
  HANDLE handle_;
};

// Makes `folder` the current folder for the life of the object.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder) {
    wchar_t previous[MAX_PATH];
    previous_.assign(previous, ::GetCurrentDirectoryW(MAX_PATH, previous));
    EXPECT_TRUE(::SetCurrentDirectoryW(WideFromUtf8(folder).c_str())) << folder;
  }
  ~ScopedCurrentFolder() { ::SetCurrentDirectoryW(previous_.c_str()); }

 private:
  std::wstring previous_;
};

// The system's message for `error` exactly as FormatMessageW gives it, in
// UTF-8.
std::string SystemMessage(DWORD error) {
  wchar_t buffer[256];
  const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, buffer, 256, nullptr);
  return Utf8FromWide(std::wstring_view(buffer, length));
}

std::string FullPathOf(const std::string& path) {
  wchar_t buffer[MAX_PATH];
  const DWORD length = ::GetFullPathNameW(WideFromUtf8(path).c_str(), MAX_PATH, buffer, nullptr);
  return Utf8FromWide(std::wstring_view(buffer, length));
}

// The error code that opening `path` as the source leaves, tried directly.
DWORD OpenSourceError(const std::string& path) {
  const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD error = ::GetLastError();
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  return handle == INVALID_HANDLE_VALUE ? error : ERROR_SUCCESS;
}

std::string OpenText(const std::string& full_path, DWORD error) {
  return "Cannot open file \"" + full_path + "\". " +
         WithoutTrailingBlanksAndDots(SystemMessage(error));
}

std::string CreateText(const std::string& full_path, DWORD error) {
  return "Cannot create file \"" + full_path + "\". " +
         WithoutTrailingBlanksAndDots(SystemMessage(error));
}

TEST(FeedFilesWin32Test, TheSystemWordsTheFailureToOpenTheSource) {
  // The wording is the system's; it must be there for the comparisons to mean
  // anything, and it ends with a line end that the failure text leaves out.
  const std::string not_found = SystemMessage(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(not_found.empty());
  EXPECT_NE(WithoutTrailingBlanksAndDots(not_found), not_found);

  ScopedTempDir dir;
  const std::string folder = dir.File("folder.xml");
  ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr));
  const struct {
    std::string path;
    DWORD error;
  } kCases[] = {
      {dir.File("missing.xml"), ERROR_FILE_NOT_FOUND},
      {dir.File("none\\feed.xml"), ERROR_PATH_NOT_FOUND},
      {folder, ERROR_ACCESS_DENIED},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(OpenSourceError(c.path), c.error) << c.path;
    EXPECT_EQ(FailureText<EFOpenError>([&] { LoadSourceLines(c.path); }),
              OpenText(c.path, c.error));
  }
  // No full path for an empty one: the quotes stay empty.
  EXPECT_EQ(FailureText<EFOpenError>([&] { LoadSourceLines(""); }),
            OpenText("", OpenSourceError("")));
}

TEST(FeedFilesWin32Test, RelativePathsShowJoinedToTheCurrentFolder) {
  ScopedTempDir dir;
  const std::string folder = FullPathOf(dir.Path());
  ScopedCurrentFolder current(folder);
  const struct {
    std::string path;
    std::string full_path;
  } kCases[] = {
      {"missing.xml", folder + "\\missing.xml"},
      {"no\\such\\..\\..\\missing.xml", folder + "\\missing.xml"},
      {".\\sub\\f.xml", folder + "\\sub\\f.xml"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FullPathOf(c.path), c.full_path);
    EXPECT_EQ(FailureText<EFOpenError>([&] { LoadSourceLines(c.path); }),
              OpenText(c.full_path, OpenSourceError(c.path)));
  }
  // A path too long for the full-path function shows whole, joined to the
  // folder or (where the function refuses it) as it was given.
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "no\\";
  deep += "f.xml";
  const std::string text = FailureText<EFOpenError>([&] { LoadSourceLines(deep); });
  EXPECT_EQ(text.rfind("Cannot open file \"", 0), 0u) << text;
  EXPECT_NE(text.find(deep + "\". "), std::string::npos) << text;

  LineList lines;
  lines.Append("x");
  EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, "none\\feed_1.xml"); }),
            CreateText(folder + "\\none\\feed_1.xml", ERROR_PATH_NOT_FOUND));
}

// Sharing is checked both ways round: an open fails when its access is not
// in the share mode of a handle already open, or when the access of a handle
// already open is not in its own share mode. So another program's writing
// handle keeps our source open from succeeding exactly when our share mode
// would keep that program's open for writing from succeeding while we read.
TEST(FeedFilesWin32Test, SourceHeldForWritingCannotBeOpenedButMayBeShared) {
  ScopedTempDir dir;
  const std::string source = dir.File("feed.xml");
  WriteBytes(source, "a\r\nb");
  {
    OtherOpen reader(source, GENERIC_READ, FILE_SHARE_READ);
    EXPECT_EQ(LoadSourceLines(source).size(), 2);
  }
  {
    OtherOpen writer(source, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_EQ(OpenSourceError(source), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(FailureText<EFOpenError>([&] { LoadSourceLines(source); }),
              OpenText(source, ERROR_SHARING_VIOLATION));
  }
  {
    // A reader that lets nobody else read keeps us out as well.
    OtherOpen exclusive(source, GENERIC_READ, 0);
    EXPECT_EQ(FailureText<EFOpenError>([&] { LoadSourceLines(source); }),
              OpenText(source, ERROR_SHARING_VIOLATION));
  }
  EXPECT_EQ(LoadSourceLines(source).size(), 2);
}

// The source stays open, sharing only reading, as long as its lines live: a
// part file that is the source under another name cannot be created over it.
TEST(FeedFilesWin32Test, PartFileThatIsTheSourceUnderAnotherNameCannotReplaceIt) {
  ScopedTempDir dir;
  const std::string source = dir.File("feed.xml");
  WriteBytes(source, "<rss>\r\n<item>\r\n</item>\r\n");
  const std::string part = dir.File("feed_2.xml");
  ASSERT_TRUE(::CreateHardLinkW(WideFromUtf8(part).c_str(), WideFromUtf8(source).c_str(), nullptr))
      << ::GetLastError();
  {
    const SourceLines held = LoadSourceLines(source);
    LineList lines;
    lines.AppendLines(*held.store, AllLines(held));
    EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, part); }),
              CreateText(part, ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadBytes(source), "<rss>\r\n<item>\r\n</item>\r\n");
  }
  // Once the source is let go of, the name may be replaced: the part file
  // takes it, the source keeps its text.
  LineList other;
  other.Append("x");
  SavePartFile(other, part);
  EXPECT_EQ(ReadBytes(part), "x\r\n");
  EXPECT_EQ(ReadBytes(source), "<rss>\r\n<item>\r\n</item>\r\n");
}

TEST(FeedFilesWin32Test, PartFileHeldByAnotherProgramIsLeftAsItIs) {
  ScopedTempDir dir;
  LineList lines;
  lines.Append("new");
  const std::string part = dir.File("feed_1.xml");
  WriteBytes(part, "old");
  {
    // Our part file shares nothing: even a reader that shares everything
    // keeps us from opening it, and it is not emptied.
    OtherOpen reader(part, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, part); }),
              CreateText(part, ERROR_SHARING_VIOLATION));
  }
  EXPECT_EQ(ReadBytes(part), "old");
  SavePartFile(lines, part);
  EXPECT_EQ(ReadBytes(part), "new\r\n");
}

TEST(FeedFilesWin32Test, PartFileThatCannotBeCreatedStaysUnchanged) {
  ScopedTempDir dir;
  LineList lines;
  lines.Append("new");

  const std::string folder = dir.File("feed_1.xml");
  ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr));
  EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, folder); }),
            CreateText(folder, ERROR_ACCESS_DENIED));

  const std::string nowhere = dir.File("none\\feed_1.xml");
  EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, nowhere); }),
            CreateText(nowhere, ERROR_PATH_NOT_FOUND));
}

TEST(FeedFilesWin32Test, ReadOnlyPartFileIsNotReplaced) {
  ScopedTempDir dir;
  LineList lines;
  lines.Append("new");
  const std::string read_only = dir.File("feed_1.xml");
  WriteBytes(read_only, "old");
  const std::wstring wide = WideFromUtf8(read_only);
  ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  const HANDLE probe = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    // Wine maps the attribute to the Unix write bits, which do not bind root.
    ::CloseHandle(probe);
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "this system lets a read-only file be opened for writing";
  }
  EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, read_only); }),
            CreateText(read_only, ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadBytes(read_only), "old");
  ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A part file name that is a device is refused before anything is written,
// and the device stays what it is. (Wine shows the Unix device /dev/full as
// Z:\dev\full.)
TEST(FeedFilesWin32Test, APartFileNameThatIsADeviceIsRefused) {
  const std::string full = "Z:\\dev\\full";
  const HANDLE probe = ::CreateFileW(L"Z:\\dev\\full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no " << full << " on this system";
  ASSERT_NE(::GetFileType(probe), static_cast<DWORD>(FILE_TYPE_DISK));
  ::CloseHandle(probe);

  LineList lines;
  lines.Append("x");
  EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, full); }),
            CreateText(full, ERROR_INVALID_PARAMETER));
  EXPECT_EQ(::GetFileAttributesW(L"Z:\\dev\\full.qarvel-tmp"), INVALID_FILE_ATTRIBUTES);
  const HANDLE again = ::CreateFileW(L"Z:\\dev\\full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(again, INVALID_HANDLE_VALUE);
  EXPECT_NE(::GetFileType(again), static_cast<DWORD>(FILE_TYPE_DISK));
  ::CloseHandle(again);
}

// The names of the files in `folder` as the system holds them, sorted.
std::vector<std::wstring> NamesIn(const std::string& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(WideFromUtf8(folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// A name outside the ANSI code page (any code page, for the emoji) is read and
// written under its own characters: the source is found, and its part file
// takes the source's name with "_1.xml".
TEST(FeedFilesWin32Test, NamesOutsideTheAnsiCodePageAreReadAndWritten) {
  const struct {
    const char* source;
    const wchar_t* part;
  } kCases[] = {
      {"한국.xml", L"한국_1.xml"}, {"emoji😀.xml", L"emoji😀_1.xml"}, {"straße.xml", L"straße_1.xml"},
      {"中文.xml", L"中文_1.xml"}, {"かな.xml", L"かな_1.xml"},
  };
  for (const auto& c : kCases) {
    ScopedTempDir dir;
    const std::string source = dir.File(c.source);
    WriteBytes(source, "a\r\nb\r\n");
    const SourceLines lines = LoadSourceLines(source);
    EXPECT_EQ(lines.size(), 2) << c.source;
    LineList part;
    part.AppendLines(*lines.store, AllLines(lines));
    SavePartFile(part, PartFileName(source, 1));
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::wstring>{WideFromUtf8(c.source), c.part}));
    EXPECT_EQ(ReadBytes(dir.File(Utf8FromWide(c.part))), "a\r\nb\r\n");
  }
}

// The failure texts name the file by its own characters, and give the
// system's own words for the error.
TEST(FeedFilesWin32Test, TheFailureTextsNameTheTruePath) {
  ScopedTempDir dir;
  const std::string missing = dir.File("한국\\emoji😀.xml");
  EXPECT_EQ(FailureText<EFOpenError>([&] { LoadSourceLines(missing); }),
            OpenText(missing, ERROR_PATH_NOT_FOUND));
  EXPECT_NE(OpenText(missing, ERROR_PATH_NOT_FOUND).find("\\한국\\emoji😀.xml\". "),
            std::string::npos);
  LineList lines;
  lines.Append("x");
  const std::string nowhere = dir.File("straße\\feed_1.xml");
  EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, nowhere); }),
            CreateText(nowhere, ERROR_PATH_NOT_FOUND));
}

// Paths longer than MAX_PATH: the source is read and the part file written
// and put in place (through the "\\?\" form), for a full path as for a
// relative one; a missing one is named whole in the failure text.
TEST(FeedFilesWin32Test, PathsLongerThanMaxPathAreReadAndWritten) {
  ScopedTempDir dir;
  // The test's own calls reach the long path by its "\\?\" form.
  auto extended = [](const std::string& full) { return L"\\\\?\\" + WideFromUtf8(full); };
  std::string relative;
  for (int i = 0; i < 4; ++i) {
    relative += (relative.empty() ? "" : "\\") + std::string(70, static_cast<char>('a' + i)) + "한";
    ASSERT_TRUE(::CreateDirectoryW(extended(dir.File(relative)).c_str(), nullptr))
        << ::GetLastError();
  }
  const std::string folder = dir.File(relative);
  const std::string source = folder + "\\feed.xml";
  ASSERT_GT(Utf16Length(source), std::size_t{MAX_PATH});
  const HANDLE file = ::CreateFileW(extended(source).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
  DWORD written = 0;
  ::WriteFile(file, "a\r\nb", 4, &written, nullptr);
  ::CloseHandle(file);

  const ScopedCurrentFolder current(dir.Path());
  for (const std::string& path : {source, relative + "\\feed.xml"}) {
    const SourceLines lines = LoadSourceLines(path);
    EXPECT_EQ(lines.size(), 2) << path;
    LineList part;
    part.AppendLines(*lines.store, AllLines(lines));
    SavePartFile(part, PartFileName(path, 1));
    EXPECT_TRUE(SystemFeedFiles().Exists(PartFileName(path, 1))) << path;
  }
  EXPECT_EQ(NamesIn(folder), (std::vector<std::wstring>{L"feed.xml", L"feed_1.xml"}));
  const std::string missing = relative + "\\missing.xml";
  EXPECT_EQ(FailureText<EFOpenError>([&] { LoadSourceLines(missing); }),
            OpenText(folder + "\\missing.xml", ERROR_FILE_NOT_FOUND));
}

// Names beyond any one ANSI code page are found as the file operations wrote
// them: as the UTF-8 that the program holds them in.
TEST(FeedFilesWin32Test, NamesAreThereAsTheyWereWritten) {
  const ScopedTempDir dir;
  SystemFeedFiles files;
  for (const char* name :
       {"feed_4.xml", "拆分_4.xml", "한국_4.xml", "emoji😀_4.xml", "straße_4.xml"}) {
    const std::string path = dir.File(name);
    WriteBytes(path, "x");
    EXPECT_TRUE(files.Exists(path)) << name;
    EXPECT_FALSE(files.IsFolder(path)) << name;
  }
  EXPECT_TRUE(files.Exists(dir.Path()));
  EXPECT_TRUE(files.IsFolder(dir.Path()));
  EXPECT_FALSE(files.Exists(dir.File("feed_5.xml")));
  EXPECT_FALSE(files.Exists(dir.File("拆分_5.xml")));
  EXPECT_FALSE(files.Exists(dir.File("한국_5.xml")));
  EXPECT_FALSE(files.Exists(""));
  EXPECT_FALSE(files.IsFolder(dir.File("拆分_5.xml")));
}

// A temporary file that a killed run left beside the part files goes; one
// that a running program holds stays, and so does any other name.
TEST(FeedFilesWin32Test, TemporaryFilesLeftByKilledRunsGo) {
  const ScopedTempDir dir;
  const std::string left = dir.File(TemporaryPartName("拆分_3.xml", 0xabc));
  const std::string held = dir.File(TemporaryPartName("拆分_4.xml", 1));
  const std::string other = dir.File(TemporaryPartName("other_4.xml", 2));
  for (const std::string& name : {left, held, other}) WriteBytes(name, "cut off by a kill");
  const HANDLE holding = ::CreateFileW(WideFromUtf8(held).c_str(), GENERIC_READ, 0, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holding, INVALID_HANDLE_VALUE);
  SystemFeedFiles files;
  files.RemoveLeftovers(dir.File("拆分_"));
  EXPECT_FALSE(files.Exists(left));
  EXPECT_TRUE(files.Exists(held));
  EXPECT_TRUE(files.Exists(other));
  ::CloseHandle(holding);
}

}  // namespace
}  // namespace qarvel
