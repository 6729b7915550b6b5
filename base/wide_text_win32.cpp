/*
 * Passes wide text through the char16_t UTF-8 routines, copying code units each way; the assertion
 * checks that both types are the same size.
 */
#include "base/utf16.h"
#include "base/wide_text.h"

namespace qarvel {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is a UTF-16 code unit on Windows");

std::wstring WideFromUtf8(std::string_view text) {
  const std::u16string utf16 = Utf16FromUtf8(text);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Utf8FromWide(std::wstring_view text) {
  const std::u16string utf16(text.begin(), text.end());
  return Utf8FromUtf16(utf16);
}

}  // namespace qarvel
