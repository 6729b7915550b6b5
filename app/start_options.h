// Whether the window program reads options on its command line.
#pragma once

namespace qarvel {

/// True on Linux, where a desktop program started from a terminal answers
/// --help and --version on standard output; false on Windows, where the
/// program runs without a console and every argument is a path, as Explorer
/// gives it.
bool TakesOptions();

}  // namespace qarvel
