// What the window's message box says after a run: the run's message and,
// below it, what the run has to tell (split/run_findings.h), each worded here
// in short Simplified Chinese.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/code_page.h"
#include "split/path_rules.h"
#include "split/run_findings.h"

namespace qarvel {

/// `message` (the outcome's words) alone when `findings` is empty; else
/// `message`, a blank line, and each finding as one line, in their order
/// (lines end with LF). Line numbers are 1-based, as qarvel-split gives them;
/// part files are named without their folder, the source's, which the window
/// opens next: the folder is cut from each name by `code_page` and `rules`,
/// those the run made the names with.
std::string RunMessageText(std::string_view message, const std::vector<RunFinding>& findings,
                           const CodePage& code_page, const PathRules& rules);

}  // namespace qarvel
