#include "gui/full_stop.h"

namespace qarvel {

std::string WithFullStop(std::string_view text, const TLeadByteTest& is_lead_byte) {
  std::string shown(text);
  if (text.empty()) return shown;
  // Walk the characters from the start: only so is a lead byte told from a
  // second byte that happens to lie in the lead-byte range.
  std::size_t last_start = 0;
  for (std::size_t i = 0; i < text.size();) {
    last_start = i;
    const bool lead = is_lead_byte && is_lead_byte(static_cast<unsigned char>(text[i]));
    i += (lead && i + 1 < text.size()) ? 2 : 1;
  }
  const std::string_view last = text.substr(last_start);
  const auto first = static_cast<unsigned char>(last[0]);
  const bool after_stop = first > '.' || (first == '.' && last.size() > 1);
  if (after_stop) shown += '.';
  return shown;
}

}  // namespace qarvel
