#include "split/line_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "split/splitting_run.h"

namespace qarvel {
namespace {

using Lines = std::vector<std::string>;

std::string Written(const LineList& list) {
  std::string out(list.WrittenSize(), '\0');
  EXPECT_TRUE(list.WriteTo(out.data()));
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

// Lines that all end with CR LF are read straight into the written form;
// the others are read in blocks and turned into CR LF there. With a block of
// a few bytes, every line end and line falls across blocks somewhere.
TEST(LineListTest, SourceLinesAreWrittenBackWithCrLfWhateverTheirLineEnds) {
  const struct {
    std::string_view text;
    std::string_view written;
  } kCases[] = {
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\rb", "a\r\nb\r\n"},
      {"a\n\rb", "a\r\n\r\nb\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"a\r\nb", "a\r\nb\r\n"},
      {"\r\n\r\n", "\r\n\r\n"},
      {"a long line with no end in sight\rand a CR\r\nthen CR LF\nLF\r\r\n\n",
       "a long line with no end in sight\r\nand a CR\r\nthen CR LF\r\nLF\r\n\r\n\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    const LineList source = LineList::FromBytes(c.text);
    EXPECT_EQ(Written(source), c.written);
    LineList part;
    part.Append("decl");
    part.AppendList(source);
    part.Append(kClosingEntry);
    EXPECT_EQ(Written(part),
              "decl\r\n" + std::string(c.written) + std::string(kClosingEntry) + "\r\n");
  }
}

// A piece longer than the blocks it is converted in: lines and line ends at
// every position relative to the blocks' edges.
TEST(LineListTest, LongPiecesAreConvertedAcrossBlocks) {
  std::string text, written;
  for (int i = 0; i < 20'000; ++i) {
    const std::string line(i % 97, static_cast<char>('a' + i % 26));
    const char* const ends[] = {"\r\n", "\n", "\r"};
    text += line + ends[i % 3];
    written += line + "\r\n";
  }
  text += std::string(200'000, 'z');  // a last line longer than a block, without an end
  written += std::string(200'000, 'z') + "\r\n";
  EXPECT_EQ(Written(LineList::FromBytes(text)), written);
}

// Each kind of line end, and a line longer than a block, at every position
// around the edge of the first block the lines are read in.
TEST(LineListTest, LineEndsAtTheEdgeOfABlockAreConvertedOnce) {
  for (std::size_t at = kConvertBlock - 4; at <= kConvertBlock + 2; ++at) {
    for (const std::string_view end : {"\r\n", "\r", "\n", "\n\r", "\r\r\n"}) {
      SCOPED_TRACE(std::to_string(at) + " " + ::testing::PrintToString(std::string(end)));
      std::string text = std::string(at - 3, 'a') + "\n" + "bc";  // "bc" ends at `at`
      std::string written = std::string(at - 3, 'a') + "\r\nbc";
      text += std::string(end) + "d\re";
      written += end == "\r\n" || end == "\r" || end == "\n" ? "\r\n" : "\r\n\r\n";
      written += "d\r\ne\r\n";
      EXPECT_EQ(Written(LineList::FromBytes(text)), written);
      // The same without a line end before the edge: one long line.
      text[at - 3] = 'a';
      written.replace(at - 3, 2, "a");
      EXPECT_EQ(Written(LineList::FromBytes(text)), written);
    }
  }
}

// Another program that writes the source between the count and the copy
// changes its line ends; the copy never passes its room and says so.
TEST(LineListTest, WrittenFormOfChangedLineEndsIsRefused) {
  struct Changing final : TextStore {
    std::string bytes;
    std::uint64_t Size() const override { return bytes.size(); }
    void Read(std::uint64_t offset, std::size_t size, char* out) const override {
      for (std::size_t i = 0; i < size; ++i) out[i] = after ? '\n' : bytes[offset + i];
    }
    void CheckIntact(bool) const override {}
    bool after = false;
  };
  auto store = std::make_shared<Changing>();
  store->bytes = "a\nb\nc\n";
  const LineList source = LineList::FromStore(store);
  store->after = true;  // six line ends now, not three
  std::string out(source.WrittenSize() + 16, '#');
  EXPECT_FALSE(source.WriteTo(out.data()));
  EXPECT_EQ(out.substr(source.WrittenSize()), std::string(16, '#'));
}

TEST(LineListTest, SlicesShareTheStoreAndJoinWhenTheyFollowOnEachOther) {
  const std::string text = "h\r\n<item>\r\nx\n</item>\r\n<item>\ry</item>";
  const LineList source = LineList::FromBytes(text);
  const auto slice = [&](std::size_t offset, std::size_t size, std::int64_t lines) {
    return source.Slice(offset, size, lines,
                        CountLineEnds(std::string_view(text).substr(offset, size)));
  };
  const LineList first = slice(3, 19, 3);    // "<item>" .. "</item>"
  const LineList second = slice(22, 15, 2);  // "<item>" "y</item>"
  EXPECT_EQ(first.Entries(), Lines({"<item>", "x", "</item>"}));

  LineList pending;
  pending.Append("decl");
  pending.AppendList(slice(0, 3, 1));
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
