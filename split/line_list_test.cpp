#include "split/line_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "split/feed_files.h"
#include "split/splitting_run.h"
#include "split/text_blocks.h"
#include "tests/support/line_list_text.h"
#include "tests/support/memory_feed_files.h"

namespace qarvel {
namespace {

using Lines = std::vector<std::string>;
using testing::AppendText;
using testing::MemoryStore;

LineList Text(std::string_view bytes) { return testing::TextList(bytes); }

// The written form, put together in pieces of at most `chunk` bytes.
std::string Written(const LineList& list, std::size_t chunk = kOneWrite) {
  const std::string out = testing::WrittenForm(list, chunk);
  EXPECT_EQ(out.size(), list.WrittenSize());
  return out;
}

// All of `text` as lines of a store, as the line rule counts them.
LineStretch AllOf(std::string_view text) {
  const TextMeasure measure = MeasureText(text);
  LineStretch lines;
  lines.end = measure.length;
  lines.lines = measure.lines;
  lines.lone_ends = measure.counts.lone();
  lines.last_unended = measure.lines > measure.counts.ends();
  return lines;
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
      {std::string("\xFF\xFE<\0r\0s\0s\0\r\0\n\0", 14), {"\xFF\xFE<"}},  // UTF-16
  };
  for (const auto& c : kCases) {
    const LineList list = Text(c.text);
    EXPECT_EQ(testing::WrittenLines(Written(list)), c.lines) << ::testing::PrintToString(c.text);
    EXPECT_EQ(list.size(), static_cast<std::int64_t>(c.lines.size()));
  }
}

TEST(LineListTest, WrittenFormEndsEveryEntryWithCrLf) {
  LineList list;
  EXPECT_EQ(list.WrittenSize(), 0u);
  EXPECT_EQ(Written(list), "");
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

// Source lines in memory and in a store, written whole and in pieces of a
// few bytes, so that every line and line end falls across a piece's edge
// somewhere.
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
    const LineList memory = Text(c.text);
    const auto store = MemoryStore(std::string(c.text));
    LineList stored;
    stored.Append("decl");
    stored.AppendLines(*store, AllOf(c.text));
    stored.Append(kClosingEntry);
    const std::string in_part =
        "decl\r\n" + std::string(c.written) + std::string(kClosingEntry) + "\r\n";
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, kOneWrite}) {
      EXPECT_EQ(Written(memory, chunk), c.written) << chunk;
      LineList part;
      part.Append("decl");
      AppendText(part, c.text);
      part.Append(kClosingEntry);
      EXPECT_EQ(Written(part, chunk), in_part) << chunk;
      EXPECT_EQ(Written(stored, chunk), in_part) << chunk;
    }
  }
}

// Lines whose every line end is CR LF are handed on where they lie, all in
// one call; nothing is copied.
TEST(LineListTest, LinesAsTheyLieAreHandedOnWithoutACopy) {
  const std::string text = "<item>\r\n</item>\r\n";
  LineList list;
  list.Append("decl");
  AppendText(list, text);
  list.Append(kClosingEntry);
  int calls = 0;
  bool points_into_text = false;
  LineList::Scratch scratch;
  list.Write(scratch, kOneWrite, [&](std::span<const std::string_view> pieces) {
    ++calls;
    for (const std::string_view piece : pieces) points_into_text |= piece.data() == text.data();
  });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(points_into_text);
}

// Lines read from a store are converted a block at a time: lines and line
// ends at every position around a block's edge, and lines longer than a
// block.
TEST(LineListTest, LinesFromAStoreAreConvertedAcrossBlocks) {
  for (std::size_t at = kBlockSize - 4; at <= kBlockSize + 2; ++at) {
    for (const std::string_view end : {"\r\n", "\r", "\n", "\n\r", "\r\r\n"}) {
      SCOPED_TRACE(std::to_string(at) + " " + ::testing::PrintToString(std::string(end)));
      std::string text = std::string(at - 3, 'a') + "\n" + "bc";  // "bc" ends at `at`
      std::string written = std::string(at - 3, 'a') + "\r\nbc";
      text += std::string(end) + "d\re" + std::string(kBlockSize + 9, 'z');
      written += end == "\r\n" || end == "\r" || end == "\n" ? "\r\n" : "\r\n\r\n";
      written += "d\r\ne" + std::string(kBlockSize + 9, 'z') + "\r\n";
      const auto store = MemoryStore(text);
      LineList list;
      list.AppendLines(*store, AllOf(text));
      EXPECT_EQ(list.WrittenSize(), written.size());
      EXPECT_EQ(Written(list), written);
      EXPECT_EQ(Written(list, 1000), written);
    }
  }
}

// Another program that writes the source between the count and the copy
// changes its line ends: the written form is refused, as the store's own
// failure.
TEST(LineListTest, LinesOfAStoreWhoseLineEndsChangedAreRefused) {
  struct Changing final : TextStore {
    std::string bytes;
    std::uint64_t Size() const override { return bytes.size(); }
    void Read(std::uint64_t offset, std::size_t size, char* out) const override {
      for (std::size_t i = 0; i < size; ++i) out[i] = after ? '\n' : bytes[offset + i];
    }
    void CheckIntact(bool changed) const override {
      if (changed) throw std::runtime_error("changed");
    }
    bool after = false;
  };
  Changing store;
  store.bytes = "a\nb\nc\n";
  LineList list;
  list.AppendLines(store, AllOf(store.bytes));
  EXPECT_EQ(Written(list), "a\r\nb\r\nc\r\n");
  store.after = true;  // six line ends now, not three
  EXPECT_THROW(Written(list), std::runtime_error);
}

}  // namespace
}  // namespace qarvel
