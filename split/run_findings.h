// What a front end tells its user after a run, besides how the run ended:
// source text that reached no part file, a text that ended early, a part file
// larger than the limits, where the item tags fell out of order, and part
// files of an earlier run beside the new ones. Which of these a run gives is
// decided here, once; each front end only words the records, in its own
// language (qarvel-split's notes, the window's message box).
//
// A new kind of finding is one record below, added to RunFinding and made in
// RunFindings, and one wording in each front end: the front ends visit the
// variant with one overload per record, so a kind left unworded does not
// compile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "split/splitting_run.h"

namespace qarvel {

/// The source file holds no byte.
struct EmptySource {
  friend bool operator==(const EmptySource&, const EmptySource&) = default;
};

/// The source starts with a UTF-16 byte-order mark: it is read as bytes, so
/// its first NUL byte ends the text.
struct Utf16Mark {
  friend bool operator==(const Utf16Mark&, const Utf16Mark&) = default;
};

/// The text ends at a NUL byte before the end of the file.
struct CutAtNul {
  std::uint64_t byte = 0;          ///< the NUL byte's place in the file, 1-based
  std::int64_t line = 0;           ///< the line it stands in, 1-based
  std::uint64_t unread_bytes = 0;  ///< the bytes after it, which were not read
  friend bool operator==(const CutAtNul&, const CutAtNul&) = default;
};

/// A completed split in which no line holds the item-start tag.
struct NoItem {
  std::string part;  ///< part file 1, which holds only the declaration and the closing lines
  friend bool operator==(const NoItem&, const NoItem&) = default;
};

/// Lines after the header that are in no complete item and in no part file
/// (blank lines and the source's own closing lines aside).
struct LinesLeftOut {
  std::int64_t count = 0;
  /// The first of them, 1-based, in order: at most LeftOutLines::kNamed, all
  /// of them when `count` is not larger.
  std::vector<std::int64_t> first;
  friend bool operator==(const LinesLeftOut&, const LinesLeftOut&) = default;
};

/// A part file larger than a limit allows, because of one item (or, when
/// `item_lines` is 0, because the header alone is that large).
struct LargePart {
  std::string part;
  /// Over the line limit (`file_lines` against `line_limit`), else over the
  /// byte cap (`bytes` against `max_bytes`).
  bool over_line_limit = true;
  std::int64_t file_lines = 0;  ///< its text lines, the closing lines included
  std::uint64_t bytes = 0;      ///< its size
  std::int64_t item_lines = 0;  ///< the lines of the item that forced it
  std::int64_t line_limit = 0;
  std::uint64_t max_bytes = 0;
  friend bool operator==(const LargePart&, const LargePart&) = default;
};

/// Part file 1 holds no item: the declaration, the header and the first
/// item together are more than the limits allow, so that item went on to
/// part file 2, and an importer gets an empty feed from part file 1.
struct FirstPartEmpty {
  std::string part;  ///< part file 1
  friend bool operator==(const FirstPartEmpty&, const FirstPartEmpty&) = default;
};

/// The item tags fell out of order: the run stopped there.
struct OrderBroken {
  std::int64_t line = 0;  ///< 1-based
  friend bool operator==(const OrderBroken&, const OrderBroken&) = default;
};

/// The line where the order broke opens and closes an item on one line: the
/// feed is not written one tag per line, as the splitter needs it.
struct OneLineItem {
  std::int64_t line = 0;  ///< 1-based
  friend bool operator==(const OneLineItem&, const OneLineItem&) = default;
};

/// A source that was not split for having fewer lines than the limit, whose
/// lines are long (a feed not written one tag per line, or all on one line).
struct FewLongLines {
  std::int64_t lines = 0;
  std::int64_t line_limit = 0;
  std::uint64_t average_bytes = 0;  ///< of a line
  friend bool operator==(const FewLongLines&, const FewLongLines&) = default;
};

/// Part files beside the source past the last one this run wrote, of an
/// earlier, longer run: left as they are.
struct StaleParts {
  std::vector<std::string> parts;  ///< in the order of their numbers, at least one
  friend bool operator==(const StaleParts&, const StaleParts&) = default;
};

using RunFinding = std::variant<EmptySource, Utf16Mark, CutAtNul, NoItem, LinesLeftOut, LargePart,
                                FirstPartEmpty, OrderBroken, OneLineItem, FewLongLines, StaleParts>;

/// A source not split is told of as one of few, long lines when its lines
/// are this long on average.
inline constexpr std::uint64_t kLongLineBytes = 1024;

/// What there is to tell of a run on `source_path` with `settings` that
/// returned `result`, in this order: the source empty, its UTF-16 mark, the
/// text cut at a NUL byte (for every outcome); for a completed run no item,
/// the lines left out, each large part file, part file 1 without an item;
/// for tags out of order the line where the order broke, and whether it
/// holds both tags; for a source not split, its few long lines; and the part
/// files beside the source past the last one written that the run found
/// (RunResult::stale_parts). Part file names are those of RunPartFileName
/// with the settings (in their output folder, when they name one). Empty
/// when there is nothing to tell.
std::vector<RunFinding> RunFindings(const std::string& source_path, const RunResult& result,
                                    const RunSettings& settings);

}  // namespace qarvel
