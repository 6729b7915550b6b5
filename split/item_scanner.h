// The item scanner: the reading half of a splitting run. It walks a source's
// text from one counted item tag to the next and describes what it finds as a
// sequence of steps (stretches of lines without a tag, lines with a tag, whole
// items, the end or a break in the tag order). It only reads the text: it
// makes no receiver call and writes nothing, so it may run ahead of the part
// packer on another thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/code_page.h"
#include "split/line_scan.h"

namespace qarvel {

/// Lines of the source side by side: `lines` lines from line `first` (0-based),
/// held by `bytes` with their line ends.
struct LineStretch {
  std::int64_t first = 0;
  std::int64_t lines = 0;
  std::string_view bytes;
};

enum class ScanKind : std::uint8_t {
  /// Lines that hold no counted tag: `stretch`.
  Lines,
  /// Line `line` holds a counted tag and completes no item. With `opens` it
  /// holds a start tag: the line starts at `at`, and `counts` are the line
  /// ends before it; when it opens an item that was already open, `stretch`
  /// holds the lines dropped from that item (its start line up to this one).
  TagLine,
  /// Line `line` holds the end tag of a whole item: `stretch` is the item
  /// (its start line to this line), `counts` its line ends; `gap` the lines
  /// before it that belong to no item, from the end of the previous item (or
  /// of the header) up to the start line of the first item opened after it.
  Item,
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
  const char* at = nullptr;
  LineEndCounts counts;
  LineStretch stretch;
  LineStretch gap;
};

/// Scans one text. Line 0 is never examined (it belongs to every part's
/// header); lines 1 to `line_count` - 1 each appear in exactly one Lines
/// stretch or as the `line` of one step, in order.
class ItemScanner {
 public:
  /// `text` is the source's text (Text() of its line list) of `line_count`
  /// lines; the tag search reads lead bytes by `code_page`, which outlives the
  /// scanner.
  ItemScanner(std::string_view text, std::int64_t line_count, const CodePage& code_page);

  /// Appends the next steps to `steps`: at least one, then more until the
  /// batch holds `max_steps` or the scan has passed `max_bytes` of text since
  /// the call began. Returns false when the last step appended ends the scan
  /// (End or OutOfOrder); it must not be called again then.
  bool ScanInto(std::vector<ScanStep>& steps, std::size_t max_steps, std::size_t max_bytes);

 private:
  struct LineTags {
    bool start = false;
    bool end = false;
  };

  bool Step(std::vector<ScanStep>& steps);
  const char* NextTagLine(LineEndCounts& passed) const;
  LineTags TagsAt(const char* line_start, const char* tail) const;
  bool ExamineLine(std::vector<ScanStep>& steps);
  void AddLines(std::vector<ScanStep>& steps, std::int64_t lines, const char* to);
  void AdvancePastLine(const char* line_end);
  LineStretch Stretch(std::int64_t first_line, const char* from, std::int64_t to_line,
                      const char* to) const;

  const char* const begin_;
  const char* const end_;
  const std::int64_t line_count_;
  const CodePage& code_page_;

  const char* cursor_ = nullptr;  // start of line index_
  std::int64_t index_ = 0;
  LineEndCounts counted_;  // line-end bytes in [begin_, cursor_)

  // The item being read: its start line (0 when none is open) and the line
  // of an end tag seen since the last item (0 when none).
  std::int64_t start_marker_ = 0;
  std::int64_t end_marker_ = 0;
  const char* start_line_ = nullptr;
  LineEndCounts counted_at_start_marker_;

  // Where the lines that belong to no item begin: after the header, then
  // after each item; and the first item start after that point.
  bool header_seen_ = false;
  std::int64_t gap_line_ = 0;
  const char* gap_at_ = nullptr;
  std::int64_t gap_end_line_ = -1;
  const char* gap_end_at_ = nullptr;
};

}  // namespace qarvel
