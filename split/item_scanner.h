// The item scanner: the reading half of a splitting run. It walks a source's
// text from one item tag to the next and describes what it finds as a
// sequence of steps (stretches of lines without a tag, lines with a tag, whole
// items, the end or a break in the tag order). It only reads the text,
// through a window of its own (split/text_cursor.h): it makes no receiver call
// and writes nothing, so it may run ahead of the part packer on another
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "split/line_scan.h"
#include "split/text_cursor.h"
#include "split/text_store.h"

namespace qarvel {

/// Lines of the source side by side: `lines` lines from line `first` (0-based),
/// held by bytes [offset, offset + size) of the text with their line ends.
struct LineStretch {
  std::int64_t first = 0;
  std::int64_t lines = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

enum class ScanKind : std::uint8_t {
  /// Lines that hold no tag: `stretch`.
  Lines,
  /// Line `line` holds a tag and completes no item. With `opens` it holds a
  /// start tag: the line starts at offset `at`, and `counts` are the line
  /// ends before it; when it opens an item that was already open, `stretch`
  /// holds the lines dropped from that item (its start line up to this one).
  TagLine,
  /// Line `line` holds the end tag of a whole item: `stretch` is the item
  /// (its start line to this line), `counts` its line ends; `gap` the lines
  /// before it that belong to no item, from the end of the previous item (or
  /// of the header) up to the start line of the first item opened after it.
  Item,
  /// An item whose start line holds only its start tag, opens no item that
  /// was open and follows the header, whose lines between hold no tag and
  /// whose end line holds only its end tag, when its start line came in the
  /// same batch: as Item, and stands for the TagLine and Lines steps that
  /// would come before it too (the start line is `stretch.first`). Most items
  /// of a feed come as one of these.
  WholeItem,
  /// The tags are out of order at line `line` (`opens` as for TagLine).
  OutOfOrder,
  /// The text ends; `gap` holds the lines after the last item, an item left
  /// open included.
  End,
};

struct ScanStep {
  ScanKind kind = ScanKind::End;
  bool opens = false;
  std::int64_t line = 0;
  std::uint64_t at = 0;
  LineEndCounts counts;
  LineStretch stretch;
  LineStretch gap;
};

/// Scans one text. Line 0 is never examined (it belongs to every part's
/// header); lines 1 to `line_count` - 1 each appear in exactly one Lines
/// stretch or as the `line` of one step, in order.
///
/// A line holds a tag when the tag's bytes occur in it. No code page can take
/// a tag's first byte, "<", for the second byte of a double-byte character
/// (IsSecondByte answers no for every byte below kLowestSecondByte), so the
/// search needs none.
class ItemScanner {
 public:
  /// The text is bytes [0, text_size) of `store` (the text of the source's
  /// line list), of `line_count` lines, read `block` bytes at a time. The
  /// store outlives the scanner. Reads throw the store's failures.
  ItemScanner(const TextStore& store, std::uint64_t text_size, std::int64_t line_count,
              std::size_t block);

  /// Appends the next steps to `steps`: at least one, then more until the
  /// batch holds `max_steps` or the scan has passed `max_bytes` of text since
  /// the call began. Returns false when the last step appended ends the scan
  /// (End or OutOfOrder); it must not be called again then.
  bool ScanInto(std::vector<ScanStep>& steps, std::size_t max_steps, std::size_t max_bytes);

 private:
  bool Step(std::vector<ScanStep>& steps);
  TagAtTail NextTagLine(LineEndCounts& passed, std::uint64_t& line_start);
  bool ExamineLine(std::vector<ScanStep>& steps, std::uint64_t line_start, TagAtTail first);
  void AddLines(std::vector<ScanStep>& steps, std::int64_t lines, std::uint64_t to);
  static LineStretch Stretch(std::int64_t first_line, std::uint64_t from, std::int64_t to_line,
                             std::uint64_t to);

  TextCursor cursor_;
  const std::int64_t line_count_;

  std::int64_t index_ = 0;         // the line the scan stands at
  std::uint64_t line_offset_ = 0;  // where that line starts
  LineEndCounts counted_;          // line-end bytes before it

  // The item being read: its start line (0 when none is open) and the line
  // of an end tag seen since the last item (0 when none).
  std::int64_t start_marker_ = 0;
  std::int64_t end_marker_ = 0;
  std::uint64_t start_line_ = 0;
  LineEndCounts counted_at_start_marker_;

  // Where in the batch being filled the TagLine step of a start line lies
  // that may begin a WholeItem; kNoStep when none does.
  static constexpr std::size_t kNoStep = ~std::size_t{0};
  std::size_t whole_item_from_ = kNoStep;

  // Where the lines that belong to no item begin: after the header, then
  // after each item; and the first item start after that point.
  bool header_seen_ = false;
  std::int64_t gap_line_ = 0;
  std::uint64_t gap_at_ = 0;
  std::int64_t gap_end_line_ = -1;
  std::uint64_t gap_end_at_ = 0;
};

}  // namespace qarvel
