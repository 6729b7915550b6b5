// Requests to stop (a signal, a console's Ctrl+C) that end a splitting run
// between part files, never in the middle of one.
#pragma once

#include <string>

namespace qarvel {

/// While a watch lives, the requests to stop (SIGINT, SIGTERM and SIGHUP on
/// POSIX; Ctrl+C, Ctrl+Break and the console closing on Windows) only note
/// themselves: the run that asks Interruption() stops at its next safe point.
/// A file-size limit and a closed output pipe become plain write failures
/// instead of ending the program (SIGXFSZ and SIGPIPE are ignored). When the
/// watch ends, the earlier handling comes back; a request noted meanwhile
/// stays noted. One watch at a time, on the main thread.
class InterruptionWatch {
 public:
  InterruptionWatch();
  InterruptionWatch(const InterruptionWatch&) = delete;
  InterruptionWatch& operator=(const InterruptionWatch&) = delete;
  ~InterruptionWatch();
};

/// The number of the first request to stop that came, or 0 for none.
int Interruption();

/// How the user would name request `number`, such as "SIGINT".
std::string InterruptionName(int number);

/// Tells the watcher that the program has stopped safely (on Windows the
/// console's close request waits for this before the process ends).
void StoppedSafely();

/// Ends the process as request `number` would have ended it, had nobody
/// watched for it (on POSIX the signal's default action).
[[noreturn]] void EndAsInterrupted(int number);

}  // namespace qarvel
