#include <windows.h>

#include "base/utf8_console.h"

namespace qarvel {

namespace {

bool IsConsole(DWORD stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(stream), &mode) != 0;
}

}  // namespace

// Only a console of ours is changed: a program whose streams are pipes or
// files leaves the console it was started from (if any) as it is.
Utf8Console::Utf8Console() {
  if (!IsConsole(STD_OUTPUT_HANDLE) && !IsConsole(STD_ERROR_HANDLE)) return;
  previous_ = ::GetConsoleOutputCP();
  if (previous_ == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8)) previous_ = 0;
}

Utf8Console::~Utf8Console() {
  if (previous_ != 0) ::SetConsoleOutputCP(previous_);
}

}  // namespace qarvel
