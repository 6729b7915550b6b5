// UTF-8 and UTF-16 turned into each other. The program holds its texts and
// paths as UTF-8 and converts them once, where a system takes UTF-16 (the
// wide calls of Windows).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qarvel {

/// `text` as UTF-16. A byte that starts no well-formed UTF-8 sequence (or
/// cuts one short) becomes U+FFFD. A three-byte sequence of a surrogate code
/// point, as Utf8FromUtf16 writes one that has no partner, becomes that
/// surrogate again.
std::u16string Utf16FromUtf8(std::string_view text);

/// `text` as UTF-8. A surrogate without its partner (file names may hold one)
/// is written as the three bytes of its code point, as generalised UTF-8
/// does, so that Utf16FromUtf8 gives back exactly `text`.
std::string Utf8FromUtf16(std::u16string_view text);

/// How many UTF-16 code units `text` takes: the characters that a system
/// counting in UTF-16 counts.
std::size_t Utf16Length(std::string_view text);

}  // namespace qarvel
