// What a splitting run read but put in no part file, so that a front end can
// tell the user: a part file set is only trusted when nothing went missing
// without a word.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "split/text_store.h"

namespace qarvel {

/// True for a line that says nothing a part file lacks: blank (spaces and
/// tabs only), or only the source's own closing tags ("</channel>",
/// "</rss>"), whose place every part file's closing lines take.
bool IsBlankOrClosingLine(std::string_view line);

/// The same test for a line whose bytes come in pieces, however long it is.
class BlankOrClosingLineTest {
 public:
  /// Takes the next bytes of the line (no line end among them).
  void Take(std::string_view piece);
  /// Whether the bytes taken so far make a blank or closing line.
  bool Holds() const { return !failed_ && matched_ == 0; }
  /// Starts over for the next line.
  void Reset() { *this = {}; }

 private:
  std::uint8_t tag_ = 0;      // the closing tag being matched
  std::uint8_t matched_ = 0;  // how many of its bytes so far
  bool failed_ = false;
};

/// The source lines after the header block that are in no complete item
/// (between items, of an item opened again, of an item never closed, after
/// the last item), blank and closing lines aside.
class LeftOutLines {
 public:
  /// How many line numbers First() keeps.
  static constexpr std::size_t kNamed = 5;

  /// Lines `first_index` onwards (0-based), `count` of them, went into no
  /// part file; `read` hands their bytes with their line ends, in order, to
  /// the function it is given, in pieces that never end inside a CR LF.
  void Add(std::int64_t first_index, std::int64_t count,
           const std::function<void(const std::function<void(std::string_view)>&)>& read);

  std::int64_t Count() const { return count_; }
  /// The first of them in the source, as 1-based line numbers, at most
  /// kNamed, in order.
  const std::vector<std::int64_t>& First() const { return first_; }

 private:
  void AddLine(std::int64_t index);

  std::int64_t count_ = 0;
  std::vector<std::int64_t> first_;
};

/// A part file larger than the limits let it be, because of one item.
struct OversizedPart {
  std::int64_t part_number = 0;
  std::int64_t item_lines = 0;     ///< the lines of the item that forced it
  std::uint64_t written_size = 0;  ///< the part file's size in bytes
  std::int64_t file_lines = 0;     ///< the part file's text lines
};

/// The run's account of its source: where the text ended, and what of it
/// reached no part file. `no_item`, `left_out` and `oversized` are whole only
/// for a completed run.
struct RunReport {
  std::uint64_t source_bytes = 0;  ///< the size of the source file
  std::uint64_t text_bytes = 0;    ///< up to the first NUL byte, or all
  /// For a source holding a NUL byte: the 1-based line that the NUL stands in.
  std::int64_t nul_line = 0;
  /// The source starts with a UTF-16 byte-order mark (FF FE or FE FF).
  bool utf16_mark = false;
  /// Scanned, and no line holds the item-start tag: part 1 holds only the
  /// declaration and the closing lines.
  bool no_item = false;
  LeftOutLines left_out;
  std::vector<OversizedPart> oversized;
  /// For item tags out of order: the 1-based line where the order broke,
  /// and whether that line holds both tags (it opens and closes an item: a
  /// feed not written one tag per line).
  std::int64_t order_broken_at = 0;
  bool order_broken_on_one_line = false;
  /// The source's lines (0 for an empty source).
  std::int64_t lines = 0;
  /// Part file 1 holds no item: the first item did not fit beside the
  /// declaration and the header, so it went on to part file 2.
  bool first_part_without_item = false;

  /// The NUL byte ended the text before the end of the file.
  bool CutAtNul() const { return text_bytes < source_bytes; }
  /// Source text that no part file holds: the case for a strict front end.
  bool LeftOutText() const { return CutAtNul() || no_item || left_out.Count() > 0; }
};

}  // namespace qarvel
