// The program's start: the class library, the title, the main window with the
// path it was given, and the message loop, in that order.
#pragma once

#include <string>
#include <vector>

namespace qarvel {

class FeedFiles;

/// Runs the program and returns its exit code: 0 when the main window has
/// been closed, 1 after a failure before the message loop (shown by the
/// start-up failure report). `arguments` are those after the program's name
/// (ReadStartArguments, with options where the platform takes them): for
/// --help or --version their text goes to standard output and the program
/// ends with 0 at once, without a window; for an unknown option (and neither
/// of those) UsageErrorText goes to standard error and it ends with 2, without
/// a window; otherwise the first path goes into
/// the path edit as if the user had typed it (the start button enabled when
/// it is not empty, no run started) before the window is first shown, and
/// with more than one the message box says, once the window is shown, that
/// one file is split at a time. The window's runs use `files` when given (a
/// test build's), else the system's file operations; `files` must outlive
/// the call.
int RunQarvel(const std::vector<std::string>& arguments = {}, FeedFiles* files = nullptr);

}  // namespace qarvel
