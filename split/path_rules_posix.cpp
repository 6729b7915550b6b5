/*
 * Picks the POSIX path rules and the system's code page for paths.
 */
#include "split/path_rules.h"

namespace qarvel {

const PathRules& SystemPathRules() { return kPosixPathRules; }

const CodePage& PathCodePage() { return SystemCodePage(); }

}  // namespace qarvel
