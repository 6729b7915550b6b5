// The Windows build's texts are code page 936 bytes, made by the compiler from
// the same UTF-8 sources as the Linux build's.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "split/splitting_run.h"

namespace qarvel {
namespace {

std::wstring FromCodePage(UINT code_page, std::string_view bytes) {
  std::wstring wide(bytes.size(), L'\0');
  const int length = ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(),
                                           static_cast<int>(bytes.size()), wide.data(),
                                           static_cast<int>(wide.size()));
  wide.resize(length > 0 ? length : 0);
  return wide;
}

TEST(TextsTest, MessagesAreCodePage936Bytes) {
  const struct {
    std::string_view text;
    std::string_view bytes;
    std::wstring_view characters;
  } kCases[] = {
      {OutcomeMessage(RunOutcome::Completed), "\xD0\xD0\xC1\xCB\xA3\xAC\xB8\xE7\xC3\xC7",
       L"行了，哥们"},
      {OutcomeMessage(RunOutcome::NotSplit), "\xB2\xBB\xD3\xC3\xB2\xF0\xB7\xD6", L"不用拆分"},
      {OutcomeMessage(RunOutcome::Problem), "\xD3\xD0\xCE\xCA\xCC\xE2", L"有问题"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.text, c.bytes);
    EXPECT_EQ(FromCodePage(936, c.text), c.characters);
  }
}

TEST(TextsTest, AsciiTextsAreUnchanged) {
  EXPECT_EQ(kDeclarationLine.size(), 38u);
  EXPECT_EQ(kClosingEntry, std::string_view(" </channel>\x0D\x0A</rss>"));
  EXPECT_EQ(FromCodePage(CP_UTF8, kItemStartTag), L"<item>");
}

}  // namespace
}  // namespace qarvel
