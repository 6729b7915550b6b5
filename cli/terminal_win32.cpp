/*
 * Treats standard error as a terminal when GetConsoleMode succeeds on its handle.
 */
#include <windows.h>

#include "cli/terminal.h"

namespace qarvel::cli {

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace qarvel::cli
