// The rules by which the program ends and trims texts it shows: each written
// once, here.
#pragma once

#include <string>
#include <string_view>

#include "base/code_page.h"

namespace qarvel {

/// A failure's text as the failure display shows it: empty stays empty;
/// otherwise "." is appended when the text's last character (a double-byte
/// character counted whole, from its lead byte) sorts after "." by unsigned
/// byte values.
std::string WithFullStop(std::string_view text, const CodePage& code_page);

/// A failure's text as the start-up report shows it: "." is appended unless
/// the text is empty or its last byte is ".".
std::string WithClosingDot(std::string_view text);

/// The system's description of an error as the failure texts quote it: the
/// trailing bytes removed for as long as the last is below 0x21 (line ends,
/// blanks, control bytes) or is ".".
std::string WithoutTrailingBlanksAndDots(std::string_view description);

}  // namespace qarvel
