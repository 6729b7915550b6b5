// The program's start: the class library, the title, the main window and the
// message loop, in that order.
#pragma once

namespace qarvel {

/// Runs the program and returns its exit code: 0 when the main window has
/// been closed, 1 after a failure before the message loop (shown by the
/// start-up failure report).
int RunQarvel();

}  // namespace qarvel
