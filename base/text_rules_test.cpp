#include "base/text_rules.h"

#include <gtest/gtest.h>

namespace qarvel {
namespace {

TEST(FullStopTest, AppendsAStopAfterEveryEndingThatSortsAfterIt) {
  const struct {
    std::string_view text;
    std::string_view shown;
  } kCases[] = {
      {"", ""},
      {"Disk full", "Disk full."},
      {"Stream write error", "Stream write error."},
      {"Done.", "Done."},
      {"(see above)", "(see above)"},
      {"Stop!", "Stop!"},
      {"a,", "a,"},
      {"a-", "a-"},
      {"a ", "a "},
      {"path/", "path/."},
      {"C:", "C:."},
      {"9", "9."},
      {"\xA1\xA3", "\xA1\xA3."},  // the ideographic full stop in code page 936
      {"\xB2\xE2", "\xB2\xE2."},  // a double-byte character
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(WithFullStop(c.text, CodePage::Gbk()), c.shown) << c.text;
  }
}

TEST(FullStopTest, ADoubleByteCharacterCountsWhole) {
  // 0x81 0x2D is one character under 936: it sorts after "." by its lead byte.
  EXPECT_EQ(WithFullStop("a\x81-", CodePage::Gbk()), "a\x81-.");
  // Without double-byte characters the last character is "-", before ".".
  EXPECT_EQ(WithFullStop("a\x81-", CodePage()), "a\x81-");
  // Characters are found from the start: 0x81 0x81 is one character, so the
  // final "." stands alone; a lone lead byte at the end is a character too.
  EXPECT_EQ(WithFullStop("\x81\x81.", CodePage::Gbk()), "\x81\x81.");
  EXPECT_EQ(WithFullStop("x\x81", CodePage::Gbk()), "x\x81.");
}

TEST(ClosingDotTest, AppendsADotUnlessTheTextEndsWithOne) {
  EXPECT_EQ(WithClosingDot(""), "");
  EXPECT_EQ(WithClosingDot("Disk full"), "Disk full.");
  EXPECT_EQ(WithClosingDot("Done."), "Done.");
  EXPECT_EQ(WithClosingDot("Stop!"), "Stop!.");  // unlike the full stop, any other ending
}

TEST(SystemTextTest, TrailingBlanksControlBytesAndDotsGo) {
  EXPECT_EQ(WithoutTrailingBlanksAndDots("Access is denied.\r\n"), "Access is denied");
  EXPECT_EQ(WithoutTrailingBlanksAndDots("x . .\t"), "x");
  EXPECT_EQ(WithoutTrailingBlanksAndDots("\xA1\xA3\r\n"), "\xA1\xA3");  // 。 stays
  EXPECT_EQ(WithoutTrailingBlanksAndDots(" ..\n"), "");
}

}  // namespace
}  // namespace qarvel
