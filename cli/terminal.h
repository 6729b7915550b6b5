// What qarvel-split needs to know of the terminal.
#pragma once

namespace qarvel::cli {

/// True when standard error is a terminal that a progress bar can be drawn on.
bool StandardErrorIsTerminal();

}  // namespace qarvel::cli
