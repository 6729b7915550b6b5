// The bytes that cut a source path: where its extension starts (the name
// rule) and where its folder ends (the folder rule).
#pragma once

#include <string_view>

namespace qarvel {

struct PathRules {
  /// Bytes whose last occurrence ends the name search; the stem is cut there
  /// when that byte is ".". Always includes ".".
  std::string_view name_delimiters;
  /// Bytes whose last occurrence ends the folder; the folder keeps it.
  std::string_view folder_separators;
  /// Delimiters that cut wherever they stand. The others are passed over
  /// when they are the second byte of a double-byte character.
  std::string_view never_second_bytes;
};

/// Windows paths: ".", "\" and ":" for the name, "\" and ":" for the folder.
/// The slash is an ordinary byte. Every delimiter takes the second-byte test
/// (only "\" can be a second byte in the code pages in use).
inline constexpr PathRules kWindowsPathRules{".\\:", "\\:", ""};
/// POSIX paths: "." and "/" for the name, "/" for the folder. No double-byte
/// code page has a second byte below 0x40, so neither ever is one: a folder
/// name in UTF-8, whose bytes look like lead bytes, still ends at its "/".
inline constexpr PathRules kPosixPathRules{"./", "/", "./"};

/// The rules of the system the program was built for.
const PathRules& SystemPathRules();

}  // namespace qarvel
