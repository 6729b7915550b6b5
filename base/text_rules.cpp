#include "base/text_rules.h"

namespace qarvel {

std::string WithFullStop(std::string_view text, const CodePage& code_page) {
  std::string shown(text);
  if (text.empty()) return shown;
  // Characters are found from the start: only so is a lead byte told from a
  // second byte that lies in the lead-byte range.
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size();) {
    last = i;
    const bool lead = code_page.IsLeadByte(static_cast<unsigned char>(text[i]));
    i += lead && i + 1 < text.size() ? 2 : 1;
  }
  if (text.substr(last) > std::string_view(".")) shown += '.';
  return shown;
}

std::string WithClosingDot(std::string_view text) {
  std::string shown(text);
  if (!text.empty() && text.back() != '.') shown += '.';
  return shown;
}

std::string WithoutTrailingBlanksAndDots(std::string_view description) {
  while (!description.empty() &&
         (static_cast<unsigned char>(description.back()) < 0x21 || description.back() == '.'))
    description.remove_suffix(1);
  return std::string(description);
}

}  // namespace qarvel
