/*
 * Holds each usable set of line-scan kernels against slow byte-by-byte references on seeded random
 * text, and MeasureText against a table of fixed cases. The random test builds texts of line ends
 * and tag pieces, sometimes with a NUL inside. On each it checks the text measure, the first and
 * last line end, the tag-line records and the state left after the last line end, and the CR LF
 * copy. That copy is tried both with exact room and with one byte too few. The references share
 * one rule: CR LF is one line end, and a lone CR or LF is another.
 */
#include "split/line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "split/line_scan_kernels.h"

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

// Ends every line, the unterminated last one included, with CR LF. A CR followed by LF is taken as
// one end, but LF then CR is two, so "a\n\rb" gives "a\r\n\r\nb\r\n".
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
// 64-byte blocks and their tails.
std::string RandomText(std::mt19937& random, std::size_t length) {
  static constexpr std::string_view kAlphabet = "ab\r\n\r\nitem></item>\x81";
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += kAlphabet[pick(random)];
  return text;
}

// The tag-line scan of a whole text, line by line: what ScanTagLines
// records, and where it leaves the scan.
struct ReferenceTagScan {
  std::vector<std::vector<std::uint32_t>> lines;  // begin, end, line, lone before, kinds, lone end
  // Counts every terminated line, whether or not it holds a tag.
  std::uint32_t line_ends = 0;
  // Counts how many of those ends are a single CR or LF rather than a CR LF pair.
  std::uint32_t lone = 0;
  // Where the unterminated last line begins, or the text's size when the text ends on a line end.
  std::int64_t line_begin = 0;
  // Whether that unterminated line holds "<item>"; closes does the same for "</item>".
  bool opens = false;
  bool closes = false;
};

ReferenceTagScan ReferenceTagLines(std::string_view s) {
  ReferenceTagScan scan;
  std::size_t at = 0;
  while (at < s.size()) {
    // A tag is looked for only within one line, so a tag broken by a line end counts for neither
    // line.
    const std::size_t end = s.find_first_of("\r\n", at);
    const std::string_view line =
        s.substr(at, end == std::string_view::npos ? s.size() - at : end - at);
    const bool opens = line.find("<item>") != std::string_view::npos;
    const bool closes = line.find("</item>") != std::string_view::npos;
    if (end == std::string_view::npos) {
      scan.line_begin = static_cast<std::int64_t>(at);
      scan.opens = opens;
      scan.closes = closes;
      return scan;
    }
    const std::size_t after =
        s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n' ? end + 2 : end + 1;
    const bool lone_end = after - end == 1;
    if (opens || closes)
      scan.lines.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(after),
                            scan.line_ends, scan.lone,
                            static_cast<std::uint32_t>((opens ? 1 : 0) | (closes ? 2 : 0)),
                            lone_end ? 1u : 0u});
    ++scan.line_ends;
    scan.lone += lone_end ? 1 : 0;
    at = after;
  }
  scan.line_begin = static_cast<std::int64_t>(at);
  return scan;
}

void ExpectCounts(const LineEndCounts& counts, const LineEndCounts& expected) {
  EXPECT_EQ(counts.cr, expected.cr);
  EXPECT_EQ(counts.lf, expected.lf);
  EXPECT_EQ(counts.crlf, expected.crlf);
}

// Every set of scans the processor runs (AVX2 and the baseline here), each on
// texts of lengths around its blocks and their tails.
TEST(LineScanTest, FastScansAgreeWithByteByByteOnRandomText) {
  for (const LineScanKernels* kernels : UsableLineScanKernels()) {
    // Seeded again for each kernel set, so every set meets the same 3000 texts.
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
      std::string text = RandomText(random, static_cast<std::size_t>(round % 600));
      // Every seventh round a NUL replaces one byte. measure_text stops at it, while the other
      // scans still cover the whole text.
      if (round % 7 == 0 && !text.empty()) text[random() % text.size()] = '\0';
      const char* begin = text.data();
      const char* end = begin + text.size();
      SCOPED_TRACE(::testing::PrintToString(text));

      const std::string_view before_nul = std::string_view(text).substr(0, text.find('\0'));
      const TextMeasure measure = kernels->measure_text(begin, end);
      EXPECT_EQ(measure.length, before_nul.size());
      // Each of the L lines becomes its bytes plus two in ReferenceCrLf, while the text holds
      // those bytes plus cr + lf, so the difference plus cr + lf is 2L. For "a\r\nb" this gives (6
      // - 4 + 2) / 2 = 2.
      EXPECT_EQ(measure.lines,
                static_cast<std::int64_t>(ReferenceCrLf(before_nul).size() - before_nul.size() +
                                          ReferenceCounts(before_nul).cr +
                                          ReferenceCounts(before_nul).lf) /
                    2);
      ExpectCounts(measure.counts, ReferenceCounts(before_nul));

      EXPECT_EQ(kernels->find_line_end(begin, end) - begin,
                static_cast<std::ptrdiff_t>(std::min(text.find_first_of("\r\n"), text.size())));
      const std::size_t last = text.find_last_of("\r\n");
      const char* const found_last = kernels->find_last_line_end(begin, end);
      EXPECT_EQ(
          found_last == nullptr ? std::string::npos : static_cast<std::size_t>(found_last - begin),
          last);

      // The tag lines, each recorded where its line ends.
      const ReferenceTagScan expected_scan = ReferenceTagLines(text);
      // A recorded line holds at least "<item>" and a line end, which is seven bytes, so size / 7
      // bounds the records, with two to spare.
      std::vector<TagLine> records(text.size() / 7 + 2);
      TagScan scan;
      scan.window = begin;
      scan.out = records.data();
      kernels->scan_tag_lines(begin, end, scan);
      ASSERT_EQ(scan.count, expected_scan.lines.size());
      for (std::size_t i = 0; i < scan.count; ++i) {
        const TagLine& line = records[i];
        EXPECT_EQ((std::vector<std::uint32_t>{
                      line.begin, line.end, line.line, line.lone_before,
                      static_cast<std::uint32_t>(line.opens | line.closes << 1), line.lone_end}),
                  expected_scan.lines[i])
            << i;
      }
      EXPECT_EQ(scan.lines, expected_scan.line_ends);
      EXPECT_EQ(scan.lone, expected_scan.lone);
      EXPECT_EQ(scan.line_begin, expected_scan.line_begin);
      EXPECT_EQ(scan.opens, expected_scan.opens);
      EXPECT_EQ(scan.closes, expected_scan.closes);

      // Every line end made CR LF; a last line without one stays so.
      std::string expected_copy = ReferenceCrLf(text);
      // The converter leaves a last line without its end as it was, while ReferenceCrLf ends it
      // with CR LF. Those two bytes are dropped, so "a\nb" expects "a\r\nb".
      if (!text.empty() && text.back() != '\r' && text.back() != '\n')
        expected_copy.resize(expected_copy.size() - 2);
      std::string copied(expected_copy.size(), '\0');
      char* const room_end = copied.data() + copied.size();
      const char* copied_to = nullptr;
      EXPECT_EQ(kernels->convert_line_ends(begin, end, copied.data(), room_end, &copied_to),
                room_end);
      EXPECT_EQ(copied, expected_copy);
      EXPECT_EQ(copied_to, end);
      // With less room than the lines need, the copy writes nothing past the
      // room, and what it wrote is the start of the whole copy.
      if (!expected_copy.empty()) {
        // One byte short and prefilled with '#', so any write past the room would show.
        std::string short_room(expected_copy.size() - 1, '#');
        const std::size_t made = static_cast<std::size_t>(
            kernels->convert_line_ends(begin, end, short_room.data(),
                                       short_room.data() + short_room.size(), &copied_to) -
            short_room.data());
        EXPECT_LT(made, expected_copy.size());
        EXPECT_LT(copied_to, end);
        EXPECT_EQ(short_room.substr(0, made), expected_copy.substr(0, made));
      }
    }
  }
}

TEST(LineScanTest, MeasureTextFollowsTheLineRuleUpToTheFirstNul) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    std::size_t length;
    std::int64_t lines;
  } kCases[] = {
      {"", 0, 0},     {"a", 1, 1},      {"a\r\nb\r\n", 6, 2}, {"a\r\nb", 4, 2}, {"a\nb", 3, 2},
      {"a\rb", 3, 2}, {"a\n\rb", 4, 3}, {"a\r\r\nb", 5, 3},   {"\r\n", 2, 1},   {"\n\n", 2, 2},
      {"\r", 1, 1},   {"\r\r", 2, 2},   {"ab\0cd"s, 2, 1},    {"\0a"s, 0, 0},   {"a\r\0\n"s, 2, 1},
  };
  // Length is the bytes before the first NUL. Lines include an unterminated last line, and
  // "a\r\r\nb" has three because its first CR stands alone.
  for (const auto& c : kCases) {
    const TextMeasure measure = MeasureText(c.text);
    EXPECT_EQ(measure.length, c.length) << ::testing::PrintToString(c.text);
    EXPECT_EQ(measure.lines, c.lines) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace qarvel
