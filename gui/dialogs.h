// The modal boxes and the shell's open action, as the program calls them.
#pragma once

#include <string_view>

namespace qarvel {

/// The message box: caption the application title, no icon, `text` in the
/// box's font (BoxFont: the system's message font where the system names
/// one), broken into lines that keep the box within five eighths of the work
/// area, one "OK" button centred below it that is both default and cancel (a
/// click, Enter, Esc, the close button and Alt+F4 all close the box, with the
/// same outcome); fixed size, centred in the work area of the main window's
/// monitor (MakeBox lays it out). Modal: the application's other windows
/// take no input until it closes; then the window active before is active
/// again. Returns when the user has closed it.
void ShowMessage(std::string_view text);

/// Opens `target`, a folder, file or web address, with the system's default
/// program in a maximised window, as the shell's "open" action does: no owner
/// window, no parameters, no working folder. An empty target means the
/// current folder. Returns at once; the outcome is not examined or reported.
void ShellOpen(std::string_view target);

}  // namespace qarvel
