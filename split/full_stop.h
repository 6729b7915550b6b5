// The full-stop rule for showing a failure's text to the user.
#pragma once

#include <string>
#include <string_view>

#include "split/code_page.h"

namespace qarvel {

/// `text` as the user is shown it: empty stays empty; otherwise "." is
/// appended when the text's last character (a double-byte character counted
/// whole, from its lead byte) sorts after "." by unsigned byte values.
std::string WithFullStop(std::string_view text, const CodePage& code_page);

}  // namespace qarvel
