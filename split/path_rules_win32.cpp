/*
 * Picks the Windows path rules and a default-constructed, function-static code page for paths.
 */
#include "split/path_rules.h"

namespace qarvel {

const PathRules& SystemPathRules() { return kWindowsPathRules; }

const CodePage& PathCodePage() {
  static const CodePage utf8;
  return utf8;
}

}  // namespace qarvel
