// The program's start: the class library, the title, the main window with the
// path it was given, and the message loop, in that order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qarvel {

class FeedFiles;

/// The path that the program starts with in the path edit: the one argument
/// after the program's name, when there is exactly one (`qarvel PATH`, a
/// file dropped onto the program or opened with it from the file browser);
/// nothing for any other count. The bytes as they were given.
std::optional<std::string> PathToOpen(const std::vector<std::string>& arguments);

/// Runs the program and returns its exit code: 0 when the main window has
/// been closed, 1 after a failure before the message loop (shown by the
/// start-up failure report). `arguments` are those after the program's name;
/// a PathToOpen() goes into the path edit as if the user had typed it (the
/// start button enabled, no run started) before the window is first shown.
/// The window's runs use `files` when given (a test build's), else the
/// system's file operations; `files` must outlive the call.
int RunQarvel(const std::vector<std::string>& arguments = {}, FeedFiles* files = nullptr);

}  // namespace qarvel
