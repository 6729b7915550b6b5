/*
 * Builds a startup exception report with the low 32 bits of the place as eight hex digits, then
 * the text with a period added if it is missing, each line ended by CRLF.
 */
#include "gui/startup_report.h"

#include <cstdio>

namespace qarvel {

std::string StartupReportText(std::string_view kind, std::string_view module, std::uint64_t place,
                              std::string_view text) {
  char address[9];
  std::snprintf(address, sizeof address, "%08X", static_cast<unsigned>(place & 0xFFFFFFFFu));
  std::string report = "Exception ";
  report.append(kind).append(" in module ").append(module).append(" at ").append(address);
  report.append(".\r\n").append(text);
  if (!text.empty() && text.back() != '.') report += '.';
  report += "\r\n";
  return report;
}

}  // namespace qarvel
