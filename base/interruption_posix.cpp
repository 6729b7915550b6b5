/*
 * Implements the watch with signal actions: while it lives, SIGINT, SIGTERM and SIGHUP run Note,
 * which stores the first signal's number where Interruption reads it, and SIGPIPE and SIGXFSZ are
 * ignored. The destructor puts back each earlier action it saved.
 */
#include <signal.h>
#include <unistd.h>

#include <string>

#include "base/interruption.h"

namespace qarvel {

namespace {

constexpr int kNoted[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kIgnored[] = {SIGPIPE, SIGXFSZ};

volatile sig_atomic_t noted = 0;
struct sigaction previous_noted[3];
struct sigaction previous_ignored[2];

void Note(int signal) {
  // A later request never replaces the first, so the name reported is the first one's.
  if (noted == 0) noted = signal;
}

}  // namespace

InterruptionWatch::InterruptionWatch() {
  struct sigaction action = {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // Calls under way go on; the run looks at the note between lines.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) ::sigaction(kNoted[i], &action, &previous_noted[i]);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int i = 0; i < 2; ++i) ::sigaction(kIgnored[i], &ignore, &previous_ignored[i]);
}

InterruptionWatch::~InterruptionWatch() {
  for (int i = 0; i < 3; ++i) ::sigaction(kNoted[i], &previous_noted[i], nullptr);
  for (int i = 0; i < 2; ++i) ::sigaction(kIgnored[i], &previous_ignored[i], nullptr);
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

// The default action is restored and the signal unblocked, so that raise ends the process as the
// signal itself would have.
void EndAsInterrupted(int number) {
  ::signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(number);
  ::_exit(128 + number);  // a signal whose default is not to end the process
}

}  // namespace qarvel
