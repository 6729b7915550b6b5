// One run of qarvel-split: the splitting run on the command line's source,
// its outputs printed.
#pragma once

#include "cli/command_line.h"

namespace qarvel::cli {

/// Runs the split and returns the exit status.
///
/// Standard output lists every part file once it is written, then the run's
/// message; a closed pipe there silently ends the listing (the part files are
/// the product), any other failure to write it is reported at the end and
/// makes a completed run end with 1. Standard error gets a failure's text and,
/// for a write failure, the part file and the system's reason on the next
/// line; a progress bar is drawn there when it is a terminal and
/// `options.quiet` is not set.
///
/// A request to stop (WatchForInterruptions) ends the split between part
/// files: the part file being written is finished, no other is started, and
/// standard error says which were written.
int RunSplitCommand(const Options& options);

}  // namespace qarvel::cli
