// The full-stop rule of the failure display.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qarvel {

/// Whether a byte starts a double-byte character of the code page in use.
/// An empty test means a code page without double-byte characters.
using TLeadByteTest = std::function<bool(unsigned char)>;

/// `text` as the failure display shows it: empty stays empty; otherwise "."
/// is appended when the text's last character (a double-byte character
/// counted whole, from its lead byte) sorts after "." by unsigned byte values,
/// and the text is left as it is when that character is "." or sorts before.
std::string WithFullStop(std::string_view text, const TLeadByteTest& is_lead_byte = {});

}  // namespace qarvel
