// How many processors the run may use.
#pragma once

namespace qarvel {

/// The processors this process may run on (at least 1): on POSIX its
/// affinity mask, so that a run started under `taskset -c 0,1` takes two
/// threads, not one per processor of the machine. One twin per system:
/// processors_posix.cpp, processors_win32.cpp.
unsigned UsableProcessors();

}  // namespace qarvel
