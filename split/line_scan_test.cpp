#include "split/line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace qarvel {
namespace {

// Straightforward byte-by-byte versions of the scans, to hold the fast ones
// against on random text.
LineEndCounts ReferenceCounts(std::string_view s) {
  LineEndCounts counts;
  for (std::size_t i = 0; i < s.size(); ++i) {
    counts.cr += s[i] == '\r';
    counts.lf += s[i] == '\n';
    counts.crlf += s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
  }
  return counts;
}

std::string ReferenceCrLf(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] != '\r' && s[i] != '\n') out += s[i++];
    out += "\r\n";
    if (i < s.size() && s[i] == '\r') ++i;
    if (i < s.size() && s[i] == '\n') ++i;
  }
  return out;
}

// Texts made of the bytes the scans care about, of lengths around the
// 16-byte blocks and their tails.
std::string RandomText(std::mt19937& random, std::size_t length) {
  static constexpr std::string_view kAlphabet = "ab\r\n\r\nitem></item>\x81";
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += kAlphabet[pick(random)];
  return text;
}

TEST(LineScanTest, FastScansAgreeWithByteByByteOnRandomText) {
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(random, static_cast<std::size_t>(round % 300));
    const char* begin = text.data();
    const char* end = begin + text.size();
    SCOPED_TRACE(::testing::PrintToString(text));

    const LineEndCounts expected = ReferenceCounts(text);
    const LineEndCounts counts = CountLineEnds(text);
    EXPECT_EQ(counts.cr, expected.cr);
    EXPECT_EQ(counts.lf, expected.lf);
    EXPECT_EQ(counts.crlf, expected.crlf);

    EXPECT_EQ(FindLineEnd(begin, end) - begin,
              static_cast<std::ptrdiff_t>(std::min(text.find_first_of("\r\n"), text.size())));
    const std::size_t tail = text.find("item>");
    EXPECT_EQ(FindItemTagTail(begin, end) - begin,
              static_cast<std::ptrdiff_t>(tail == std::string::npos ? text.size() : tail));

    std::string copied(2 * text.size() + 2, '\0');
    copied.resize(
        static_cast<std::size_t>(CopyLinesWithCrLf(begin, end, copied.data()) - copied.data()));
    EXPECT_EQ(copied, ReferenceCrLf(text));
  }
}

TEST(LineScanTest, LineStartLooksBackToTheLastLineEnd) {
  const std::string text = "ab\r\ncd\nef";
  const char* begin = text.data();
  EXPECT_EQ(FindLineStart(begin, begin + 8) - begin, 7);
  EXPECT_EQ(FindLineStart(begin, begin + 5) - begin, 4);
  EXPECT_EQ(FindLineStart(begin, begin + 1) - begin, 0);
  EXPECT_EQ(FindLineStart(begin + 5, begin + 6) - begin, 5);  // never before `begin`
}

TEST(LineScanTest, CountLinesFollowsTheLineRule) {
  const struct {
    std::string_view text;
    std::int64_t lines;
  } kCases[] = {
      {"", 0},       {"a", 1},        {"a\r\nb\r\n", 2}, {"a\r\nb", 2}, {"a\nb", 2}, {"a\rb", 2},
      {"a\n\rb", 3}, {"a\r\r\nb", 3}, {"\r\n", 1},       {"\n\n", 2},   {"\r", 1},   {"\r\r", 2},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CountLines(c.text), c.lines) << ::testing::PrintToString(std::string(c.text));
  }
}

TEST(LineScanTest, LengthBeforeNulStopsAtTheFirstNul) {
  EXPECT_EQ(LengthBeforeNul(std::string_view("ab\0cd", 5)), 2u);
  EXPECT_EQ(LengthBeforeNul(std::string_view("\0a", 2)), 0u);
  EXPECT_EQ(LengthBeforeNul("abc"), 3u);
}

}  // namespace
}  // namespace qarvel
