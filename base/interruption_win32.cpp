#include <windows.h>

#include <atomic>
#include <string>

#include "base/interruption.h"

namespace qarvel {

namespace {

// The numbers that the C runtime gives these requests as signals.
constexpr int kCtrlC = 2;       // SIGINT
constexpr int kCtrlBreak = 21;  // SIGBREAK
constexpr int kClose = 1;       // as SIGHUP: the console closing, logoff, shutdown

std::atomic<int> noted{0};
HANDLE stopped = nullptr;

BOOL WINAPI OnControl(DWORD type) {
  int number = kClose;
  if (type == CTRL_C_EVENT) number = kCtrlC;
  if (type == CTRL_BREAK_EVENT) number = kCtrlBreak;
  int none = 0;
  noted.compare_exchange_strong(none, number);
  // Windows ends the process when a close request's handler returns: first
  // let the run finish the part file it is writing.
  if (number == kClose && stopped) ::WaitForSingleObject(stopped, 4500);
  return TRUE;
}

}  // namespace

InterruptionWatch::InterruptionWatch() {
  if (stopped == nullptr) stopped = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

InterruptionWatch::~InterruptionWatch() { ::SetConsoleCtrlHandler(OnControl, FALSE); }

int Interruption() { return noted.load(); }

std::string InterruptionName(int number) {
  if (number == kCtrlC) return "Ctrl+C";
  if (number == kCtrlBreak) return "Ctrl+Break";
  return "the console closing";
}

void StoppedSafely() {
  if (stopped) ::SetEvent(stopped);
}

void EndAsInterrupted(int number) { ::ExitProcess(static_cast<UINT>(128 + number)); }

}  // namespace qarvel
