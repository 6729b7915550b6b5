#include "split/path_rules.h"

namespace qarvel {

const PathRules& SystemPathRules() { return kPosixPathRules; }

}  // namespace qarvel
