// The text of the start-up failure report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qarvel {

/// "Exception <kind> in module <module> at <place>.\r\n<text><stop>\r\n", with
/// the place as 8 upper-case hexadecimal digits (its low 32 bits) and <stop>
/// "." when `text` is not empty and its last byte is not ".", else nothing.
std::string StartupReportText(std::string_view kind, std::string_view module, std::uint64_t place,
                              std::string_view text);

}  // namespace qarvel
