/*
 * Asks isatty whether the standard error descriptor is a terminal.
 */
#include <unistd.h>

#include "cli/terminal.h"

namespace qarvel::cli {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace qarvel::cli
