#include "base/code_page.h"

#include <gtest/gtest.h>

namespace qarvel {
namespace {

TEST(CodePageTest, SecondByteTestCountsTheLeadBytesBefore) {
  const CodePage gbk = CodePage::Gbk();
  const struct {
    std::string_view text;
    std::size_t index;
    bool second;
  } kCases[] = {
      {"\x9C\\", 1, true},          // 淺: 0x9C 0x5C
      {"a\\", 1, false},            // no lead byte before
      {"\x9C\x9C\\", 2, false},     // two lead bytes: a whole character, then the byte
      {"\x9C\x9C\x9C\\", 3, true},  // three: the last one leads the byte
      {"\\", 0, false},             // the first byte never is
      {"\xE4\xB8\xAD<", 3, false},  // 中 in UTF-8: no byte below 0x40 is a second byte
      {"\xE4\xB8\xAD.", 3, false},
      {"\xE4\xB8\xAD:", 3, false},
      {"\xE4\xB8\xAD\x3F", 3, false},
      {"\xE4\xB8\xAD@", 3, true},  // 0x40 is the lowest second byte
      {"\xB5\x40", 1, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsSecondByte(c.text, c.index, gbk), c.second)
        << ::testing::PrintToString(std::string(c.text)) << " at " << c.index;
    EXPECT_FALSE(IsSecondByte(c.text, c.index, CodePage()));
  }
}

TEST(CodePageTest, LeadRangesAreInclusive) {
  const CodePage gbk = CodePage::Gbk();
  EXPECT_FALSE(gbk.IsLeadByte(0x80));
  EXPECT_TRUE(gbk.IsLeadByte(0x81));
  EXPECT_TRUE(gbk.IsLeadByte(0xFE));
  EXPECT_FALSE(gbk.IsLeadByte(0xFF));
  EXPECT_TRUE(gbk.IsDoubleByte());
  EXPECT_FALSE(CodePage().IsDoubleByte());
}

}  // namespace
}  // namespace qarvel
