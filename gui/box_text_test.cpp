/*
 * Checks BreakBoxText on a table of texts and BoxWidthLimit's fraction and floor. Each case gives
 * its limit in bytes, which is multiplied by the 7 pixels per byte passed to the fake measure, so
 * the expected lines can be checked by counting bytes.
 */
#include "gui/box_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_backend.h"

namespace qarvel {
namespace {

using Lines = std::vector<std::string>;

struct BreakCase {
  const char* name;
  std::string text;
  int width_in_bytes;  // the limit, at 7 pixels a byte
  Lines lines;
};

class BreakBoxTextTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakBoxTextTest, BreaksAsTheSystemsMessageBox) {
  // E.g. BetweenChineseAndLatin: "ab" and one 3-byte character take 5 of the 6 bytes, and the next
  // would make 8. Because a break may fall before a multi-byte character, that character starts
  // the second line.
  const BreakCase& c = GetParam();
  // E.g. BetweenWholeChineseCharacters: 8 bytes are 56 pixels. Two 3-byte characters take 42 and a
  // third would take 63, so each line holds two.
  EXPECT_EQ(BreakBoxText(c.text, c.width_in_bytes * 7, TFakeTextMeasure(7)), c.lines);
}

// UTF-8 texts, as the Linux build shows them.
INSTANTIATE_TEST_SUITE_P(
    Utf8, BreakBoxTextTest,
    ::testing::Values(
        BreakCase{"ShortTextStaysWhole", "No such file.", 20, {"No such file."}},
        BreakCase{"LinesStayLines", "one\n\ntwo\n", 20, {"one", "", "two", ""}},
        BreakCase{
            "AtBlanksWhichAreDropped", "Cannot open   file now", 12, {"Cannot open", "file now"}},
        BreakCase{
            "AfterSlashes", "\"/tmp/a-folder/feed.xml\"", 16, {"\"/tmp/a-folder/", "feed.xml\""}},
        BreakCase{"AfterBackslashes",
                  "C:\\Feeds\\today\\feed.xml",
                  16,
                  {"C:\\Feeds\\today\\", "feed.xml"}},
        BreakCase{"ARunWithoutBreaksWhereverItMust",
                  "abcdefghijklmnopqrstuvwxyz",
                  10,
                  {"abcdefghij", "klmnopqrst", "uvwxyz"}},
        BreakCase{"ALongRunAfterABreakStartsANewLine",
                  "to /averyveryverylongname",
                  10,
                  {"to /", "averyveryv", "erylongnam", "e"}},
        // Three bytes a character: 8 bytes hold two, never two and a part.
        // (Written as UTF-8 bytes: the Windows build turns Chinese literals into
        // code page 936.) 不用拆分了, 8 bytes a line.
        BreakCase{"BetweenWholeChineseCharacters",
                  "\xE4\xB8\x8D\xE7\x94\xA8\xE6\x8B\x86\xE5\x88\x86\xE4\xBA\x86",
                  8,
                  {"\xE4\xB8\x8D\xE7\x94\xA8", "\xE6\x8B\x86\xE5\x88\x86", "\xE4\xBA\x86"}},
        BreakCase{"BetweenChineseAndLatin",
                  "ab\xE6\x8B\x86\xE5\x88\x86",
                  6,
                  {"ab\xE6\x8B\x86", "\xE5\x88\x86"}},
        BreakCase{"ACharacterWiderThanTheLimitStillTakesALine",
                  "\xE6\x8B\x86\xE5\x88\x86",
                  2,
                  {"\xE6\x8B\x86", "\xE5\x88\x86"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxWidthLimitTest, IsAFractionOfTheScreenButNeverBelowTheLeast) {
  // 800 * 5 / 8 is exactly 500.
  EXPECT_EQ(BoxWidthLimit(800, 200), 500);
  EXPECT_EQ(BoxWidthLimit(1920, 200), 1200);
  // 240 * 5 / 8 is 150, below the least of 200, so the result is 200.
  EXPECT_EQ(BoxWidthLimit(240, 200), 200);
}

}  // namespace
}  // namespace qarvel
