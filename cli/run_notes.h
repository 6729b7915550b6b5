// The notes that qarvel-split adds after a run, so that a user learns what
// did not reach the part files: each one line for standard error.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "split/splitting_run.h"

namespace qarvel::cli {

/// What the notes need besides the run's result.
struct NoteContext {
  std::string source;  ///< the source path as given
  std::int64_t lines = kLineLimit;
  std::uint64_t max_bytes = 0;
  /// The name of part file N of the source.
  std::function<std::string(std::int64_t)> part_name;
  /// Whether a file of that name is there.
  std::function<bool(const std::string&)> exists;
};

/// The notes for a run that returned `result`, in this order: the source
/// empty or starting with a UTF-16 byte-order mark; the text cut at a NUL
/// byte; no item in a split source; lines in no complete item; part files
/// larger than the limits because of one item; where the item tags fell out
/// of order; part files beside the source past the last one written now
/// (named, never touched). Each note ends with a line end.
std::vector<std::string> RunNotes(const RunResult& result, const NoteContext& context);

}  // namespace qarvel::cli
