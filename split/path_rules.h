// The bytes that cut a source path: where its extension starts (the name
// rule) and where its folder ends (the folder rule).
#pragma once

#include <string_view>

#include "base/code_page.h"

namespace qarvel {

struct PathRules {
  /// Bytes whose last occurrence ends the name search; the stem is cut there
  /// when that byte is ".". Always includes ".".
  std::string_view name_delimiters;
  /// Bytes whose last occurrence ends the folder; the folder keeps it.
  std::string_view folder_separators;
};
// A delimiter that is the second byte of a double-byte character is passed
// over together with its lead byte. Of the delimiters below only "\" (0x5C)
// can be one: the others lie below kLowestSecondByte, so a folder name in
// UTF-8, whose bytes look like lead bytes, still ends at its "/".

/// Windows paths: ".", "\" and ":" for the name, "\" and ":" for the folder.
/// The slash is an ordinary byte.
inline constexpr PathRules kWindowsPathRules{".\\:", "\\:"};
/// POSIX paths: "." and "/" for the name, "/" for the folder.
inline constexpr PathRules kPosixPathRules{"./", "/"};

/// The rules of the system the program was built for.
const PathRules& SystemPathRules();

/// The code page whose double-byte characters the path rules step over, as
/// the program holds paths: on POSIX systems the system's (a path is the
/// locale's bytes), on Windows none (a path is UTF-8 there, converted to
/// UTF-16 at the system's calls, and no byte of a multi-byte UTF-8 character
/// is below 0x80). The feed's own bytes keep the system's code page.
const CodePage& PathCodePage();

}  // namespace qarvel
