// The notes that qarvel-split adds after a run, so that a user learns what
// did not reach the part files: each one line for standard error.
#pragma once

#include <string>
#include <vector>

#include "split/run_findings.h"

namespace qarvel::cli {

/// Each of `findings` (RunFindings) worded as one note, in the same order.
/// Each note ends with a line end.
std::vector<std::string> RunNotes(const std::vector<RunFinding>& findings);

}  // namespace qarvel::cli
