/*
 * Builds lead-byte tables and tells whether a byte ends a double-byte character by counting the
 * lead bytes just before it.
 */
#include "base/code_page.h"

namespace qarvel {

CodePage CodePage::WithLeadRange(unsigned char first, unsigned char last) {
  CodePage code_page;
  code_page.AddLeadRange(first, last);
  return code_page;
}

CodePage CodePage::Gbk() { return WithLeadRange(0x81, 0xFE); }

void CodePage::AddLeadRange(unsigned char first, unsigned char last) {
  // An unsigned counter, unlike unsigned char, lets a range end at 0xFF without wrapping to 0.
  for (unsigned byte = first; byte <= last; ++byte) lead_[byte] = true;
  double_byte_ = true;
}

bool IsSecondByte(std::string_view text, std::size_t index, const CodePage& code_page) {
  if (!code_page.IsDoubleByte()) return false;
  if (static_cast<unsigned char>(text[index]) < kLowestSecondByte) return false;
  std::size_t leads = 0;
  while (index > leads && code_page.IsLeadByte(static_cast<unsigned char>(text[index - leads - 1])))
    ++leads;
  // "\x9C\x9C\x9C\\" at index 3 has three leads before it, odd, so true; with two leads it is
  // false.
  return leads % 2 == 1;
}

}  // namespace qarvel
