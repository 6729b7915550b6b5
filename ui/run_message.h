// What the window's message box says after a run: the run's message and,
// below it, what the run has to tell (split/run_findings.h), each worded here
// in short Simplified Chinese.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_page.h"
#include "split/part_file_name.h"
#include "split/run_findings.h"

namespace qarvel {

/// The most lines of notes below the message: a run can have a note for
/// every part file, and the box stays within a screenful. qarvel-split lists
/// every one.
inline constexpr std::size_t kMostNoteLines = 20;

/// `message` (the outcome's words) alone when `findings` is empty; else
/// `message`, a blank line, and each finding as one line, in their order
/// (lines end with LF); but large part files next to each other for the same
/// reason (the header, one item) as one line that names their range, and
/// past kMostNoteLines lines of notes one line more, MoreNotesText of the
/// rest. Line numbers are 1-based, as qarvel-split gives them; part files are
/// named without their folder, the source's, which the window opens next:
/// the folder is cut from each name by `code_page` and `rules`, those the run
/// made the names with.
std::string RunMessageText(std::string_view message, const std::vector<RunFinding>& findings,
                           const CodePage& code_page, const PathRules& rules);

/// The line that stands for `count` notes not shown.
std::string MoreNotesText(std::size_t count);

}  // namespace qarvel
