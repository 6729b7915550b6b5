// Stopping qarvel-split between part files, never in the middle of one.
#pragma once

#include <string>

namespace qarvel::cli {

/// From now on the requests to stop (SIGINT, SIGTERM and SIGHUP on POSIX;
/// Ctrl+C, Ctrl+Break and the console closing on Windows) only note
/// themselves; the split stops at its next safe point and the program ends
/// with 128 + the request's number. A closed output pipe and a file-size
/// limit become plain write failures instead of ending the program (SIGPIPE
/// and SIGXFSZ are ignored). Call once, before the split.
void WatchForInterruptions();

/// The number of the first request to stop that came, or 0 for none.
int Interruption();

/// How the user would name request `number`, such as "SIGINT".
std::string InterruptionName(int number);

/// Tells the watcher that the program has stopped safely (on Windows the
/// console's close request waits for this before the process ends).
void StoppedSafely();

}  // namespace qarvel::cli
