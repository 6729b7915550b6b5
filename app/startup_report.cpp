/*
 * Formats the start-up report, with the place cut to 8 hex digits.
 */
#include "app/startup_report.h"

#include <cstdio>

#include "base/text_rules.h"

namespace qarvel {

std::string StartupReportText(std::string_view kind, std::string_view module, std::uint64_t place,
                              std::string_view text) {
  char address[9];
  // Only the low 32 bits are printed: 0x7F00DEADBEEF becomes DEADBEEF; nine bytes hold 8 digits
  // and the terminator.
  std::snprintf(address, sizeof address, "%08X", static_cast<unsigned>(place & 0xFFFFFFFFu));
  std::string report = "Exception ";
  report.append(kind).append(" in module ").append(module).append(" at ").append(address);
  report.append(".\r\n").append(WithClosingDot(text)).append("\r\n");
  return report;
}

}  // namespace qarvel
