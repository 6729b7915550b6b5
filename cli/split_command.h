// One run of qarvel-split: the splitting run on the command line's source,
// its outputs printed.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "cli/command_line.h"
#include "split/feed_files.h"

namespace qarvel::cli {

/// What a command runs against; each empty or null member means the real
/// one. Tests give their own.
struct CommandEnvironment {
  /// The file operations of the run.
  FeedFiles* files = nullptr;
  std::FILE* out = nullptr;  ///< standard output
  std::FILE* err = nullptr;  ///< standard error
  /// The request to stop that came, by number, or 0 (Interruption()).
  std::function<int()> interruption;
};

/// Runs the split and returns the exit status.
///
/// An --output-dir that is no folder is a usage error, told before anything
/// is written.
///
/// Standard output lists every part file once it is written, then the run's
/// message; with --report json it gets instead one JSON object once the run
/// has ended, whichever way (RunReportJson). A closed pipe there silently
/// ends the listing (the part files are the product), any other failure to
/// write it is reported at the end and makes a completed run end with 1. Standard error gets a
/// failure's text and, on the next line, what the command line knows of its cause (for a write
/// failure the part file and the system's reason), then the run's notes of
/// what it left out (RunNotes); a progress bar is drawn there when it is a
/// terminal and `options.quiet` is not set.
///
/// A request to stop (InterruptionWatch) ends the split between part files:
/// the part file being written is finished, no other is started, and
/// standard error says which were written; the status is 128 + its number.
int RunSplitCommand(const Options& options, const CommandEnvironment& environment = {});

}  // namespace qarvel::cli
