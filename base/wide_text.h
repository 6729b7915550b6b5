// Texts as the wide calls of Windows take and give them: UTF-16, wchar_t
// being one code unit there. For the Windows twins only; every other part of
// the program holds its texts as UTF-8 (base/utf16.h).
#pragma once

#include <string>
#include <string_view>

namespace qarvel {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace qarvel
