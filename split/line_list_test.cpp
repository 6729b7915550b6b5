#include "split/line_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "split/splitting_run.h"

namespace qarvel {
namespace {

using Lines = std::vector<std::string>;

std::string Written(const LineList& list) {
  std::string out(list.WrittenSize(), '\0');
  list.WriteTo(out.data());
  return out;
}

TEST(LineListTest, LineRuleMakesLinesFromBytes) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    Lines lines;
  } kCases[] = {
      {"", {}},
      {"\0abc"s, {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"ab\0cd\r\nef"s, {"ab"}},
      {"\xEF\xBB\xBFx\r\n", {"\xEF\xBB\xBFx"}},
      {"\t tab \x1A\xFE\r\n", {"\t tab \x1A\xFE"}},
      {"a\0\0b"s, {"a"}},
  };
  for (const auto& c : kCases) {
    const LineList list = LineList::FromBytes(c.text);
    EXPECT_EQ(list.Entries(), c.lines) << ::testing::PrintToString(c.text);
    EXPECT_EQ(list.size(), static_cast<std::int64_t>(c.lines.size()));
  }
}

TEST(LineListTest, UtfSixteenTextEndsAtItsFirstZeroByte) {
  const std::string utf16("\xFF\xFE<\0r\0s\0s\0\r\0\n\0", 14);
  EXPECT_EQ(LineList::FromBytes(utf16).Entries(), Lines({"\xFF\xFE<"}));
}

TEST(LineListTest, WrittenFormEndsEveryEntryWithCrLf) {
  LineList list;
  EXPECT_EQ(list.WrittenSize(), 0u);
  list.Append("x");
  list.Append(kClosingEntry);
  EXPECT_EQ(list.size(), 2);
  EXPECT_EQ(Written(list), "x\r\n </channel>\r\n</rss>\r\n");
  EXPECT_EQ(list.WrittenSize(), 24u);

  LineList empty_line;
  empty_line.Append("");
  EXPECT_EQ(Written(empty_line), "\r\n");

  // An entry is written as it stands, even one that ends in a CR.
  LineList odd;
  odd.Append("a\r");
  EXPECT_EQ(Written(odd), "a\r\r\n");
}

// Lines that all end with CR LF are written as they lie: WrittenRanges gives
// them without a copy, and the ranges joined are the written form.
TEST(LineListTest, SourceLinesAreWrittenBackWithCrLfWhateverTheirLineEnds) {
  const struct {
    std::string_view text;
    std::string_view written;
    bool in_place;
  } kCases[] = {
      {"a\r\nb\r\n", "a\r\nb\r\n", true}, {"a\nb\n", "a\r\nb\r\n", false},
      {"a\rb", "a\r\nb\r\n", false},      {"a\n\rb", "a\r\n\r\nb\r\n", false},
      {"\n\n", "\r\n\r\n", false},        {"a\r\nb", "a\r\nb\r\n", false},
      {"\r\n\r\n", "\r\n\r\n", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    const LineList source = LineList::FromBytes(c.text);
    EXPECT_EQ(Written(source), c.written);
    LineList part;
    part.Append("decl");
    part.AppendList(source);
    part.Append(kClosingEntry);
    std::vector<std::string_view> ranges;
    ASSERT_EQ(part.WrittenRanges(ranges), c.in_place);
    if (!c.in_place) continue;
    std::string joined;
    for (const std::string_view range : ranges) joined += range;
    EXPECT_EQ(joined, Written(part));
  }
}

TEST(LineListTest, SlicesShareTheTextAndJoinWhenTheyFollowOnEachOther) {
  const LineList source = LineList::FromBytes("h\r\n<item>\r\nx\n</item>\r\n<item>\ry</item>");
  const std::string_view text = source.Text();
  const LineList first = source.Slice(text.substr(3, 19), 3);  // "<item>" .. "</item>"
  const LineList second = source.Slice(text.substr(22), 2);    // "<item>" "y</item>"
  EXPECT_EQ(first.Entries(), Lines({"<item>", "x", "</item>"}));

  LineList pending;
  pending.Append("decl");
  pending.AppendList(source.Slice(text.substr(0, 3), 1));
  pending.AppendList(first);
  pending.AppendList(second);
  EXPECT_EQ(pending.size(), 7);
  EXPECT_EQ(pending.Entries(),
            Lines({"decl", "h", "<item>", "x", "</item>", "<item>", "y</item>"}));
  EXPECT_EQ(Written(pending), "decl\r\nh\r\n<item>\r\nx\r\n</item>\r\n<item>\r\ny</item>\r\n");
  EXPECT_EQ(pending.WrittenSize(), Written(pending).size());

  pending.Clear();
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(pending.WrittenSize(), 0u);
}

}  // namespace
}  // namespace qarvel
