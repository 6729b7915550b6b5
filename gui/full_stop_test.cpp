#include "gui/full_stop.h"

#include <gtest/gtest.h>

namespace qarvel {
namespace {

bool Gbk(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

struct FullStopCase {
  std::string text;
  std::string shown;
};

class FullStopTest : public testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopTest, UnderGbk) { EXPECT_EQ(WithFullStop(GetParam().text, Gbk), GetParam().shown); }

TEST_P(FullStopTest, WithoutDoubleByteCharacters) {
  // Every byte of a UTF-8 sequence is above "." too, so the outcome is the
  // same for these texts.
  EXPECT_EQ(WithFullStop(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FullStopTest,
    testing::Values(FullStopCase{"", ""}, FullStopCase{"Disk full", "Disk full."},
                    FullStopCase{"Done.", "Done."}, FullStopCase{"(error)", "(error)"},
                    FullStopCase{"Stop!", "Stop!"}, FullStopCase{"a b ", "a b "},
                    FullStopCase{"x,", "x,"}, FullStopCase{"x-", "x-"},
                    FullStopCase{"line\n", "line\n"}, FullStopCase{"C:", "C:."},
                    FullStopCase{"a/", "a/."}, FullStopCase{"Error 5", "Error 5."},
                    FullStopCase{"\xB4\xED\xCE\xF3", "\xB4\xED\xCE\xF3."},  // 错误 in GBK
                    FullStopCase{"\xA1\xA3", "\xA1\xA3."},            // GBK ideographic full stop
                    FullStopCase{"\xE3\x80\x82", "\xE3\x80\x82."}));  // UTF-8 full stop

TEST(FullStopGbkTest, DoubleByteCharacterCountsWhole) {
  // 0x81 0x2E: a lead byte then "." — under GBK one character whose first
  // byte sorts after "."; byte by byte the text ends in ".".
  EXPECT_EQ(WithFullStop("a\x81.", Gbk), "a\x81..");
  EXPECT_EQ(WithFullStop("a\x81."), "a\x81.");
  // The lead-byte walk starts at the text's start: 0x81 0x81 is one
  // character, so the final "." stands alone.
  EXPECT_EQ(WithFullStop("\x81\x81.", Gbk), "\x81\x81.");
  // A lone lead byte at the end is a character of its own.
  EXPECT_EQ(WithFullStop("x\x81", Gbk), "x\x81.");
}

}  // namespace
}  // namespace qarvel
