#include "split/path_rules.h"

namespace qarvel {

const PathRules& SystemPathRules() { return kWindowsPathRules; }

}  // namespace qarvel
