/*
 * Records the first stop signal in a sig_atomic_t for the split to poll, and makes SIGPIPE and
 * SIGXFSZ ignored. On POSIX, StoppedSafely does nothing.
 */
#include <signal.h>

#include <string>

#include "cli/interruption.h"

namespace qarvel::cli {

namespace {

volatile sig_atomic_t noted = 0;

void Note(int signal) {
  // Only the first signal is kept; later ones change nothing.
  if (noted == 0) noted = signal;
}

}  // namespace

void WatchForInterruptions() {
  struct sigaction action = {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // Calls under way go on; the split looks at the note between lines.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

int Interruption() { return noted; }

std::string InterruptionName(int number) {
  switch (number) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
  }
  return "signal " + std::to_string(number);
}

void StoppedSafely() {}

}  // namespace qarvel::cli
