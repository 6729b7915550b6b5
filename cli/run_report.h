// qarvel-split's report for programs (--report json): what a run came to, as
// one JSON object on standard output once the run has ended, also after a
// failure or a stop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "split/run_findings.h"
#include "split/splitting_run.h"

namespace qarvel::cli {

/// How a run of the command ended, as far as it got.
struct RunAccount {
  /// The run's outcome; none when a failure ended it.
  std::optional<RunOutcome> outcome;
  int exit_status = kExitCompleted;
  /// The source's size and lines, where the run got to know them.
  std::optional<std::uint64_t> source_bytes;
  std::optional<std::int64_t> source_lines;
  /// The part files in place, in part order.
  std::vector<PartSummary> parts;
  /// What standard error notes, in its order (RunFindings).
  std::vector<RunFinding> findings;
  /// After a failure: its text as printed, and what is known of its cause
  /// (empty when nothing is).
  std::string failure;
  std::string cause;
  /// After a stop: the request's number (Interruption()).
  int interruption = 0;
};

/// The account of a run with `options` as one JSON object on one line (no
/// line end):
///
///   outcome      "completed", "not_split", "problem", "stopped" or "failed"
///   exit_status  the program's exit status
///   limits       lines, items, bytes: the limits of the run, 0 for none
///   source       path, bytes, lines (null where the run did not learn them)
///   parts        number, name, lines, bytes, items of each part file in place
///   notes        one member per kind of note (empty_source, utf16_mark,
///                cut_at_nul, no_item, lines_left_out, large_parts,
///                first_part_empty, order_broken, one_line_item,
///                few_long_lines, stale_parts), in the notes' order
///   failure      after a failure: message, cause (null when none is known)
///   interruption after a stop: number (of the signal, or the console event
///                on Windows), name
///
/// A name or text whose bytes are valid UTF-8 is a JSON string. One that is
/// not is an object {"hex": its bytes as lower-case hex digits, "text": the
/// same with U+FFFD for each stretch of bytes that is not UTF-8, as the JSON
/// library replaces them}, so that no byte of it is lost.
std::string RunReportJson(const RunAccount& account, const Options& options);

}  // namespace qarvel::cli
