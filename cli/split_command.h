// One run of qarvel-split: the splitting run on the command line's source,
// its outputs printed.
#pragma once

#include "cli/command_line.h"

namespace qarvel::cli {

/// Runs the split and returns the exit status. Prints every part file written
/// and the run's message to standard output, a failure's text to standard
/// error, and a progress bar on standard error when it is a terminal and
/// `options.quiet` is not set.
int RunSplitCommand(const Options& options);

}  // namespace qarvel::cli
