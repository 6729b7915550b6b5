// Pieces of the Win32 backend that its files share. Every call is the ANSI
// (...A) form: the program's texts are byte strings of the ANSI code page.
#pragma once

#include <windows.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/application.h"
#include "gui/backend.h"
#include "gui/form.h"
#include "gui/open_dialog.h"
#include "gui/win32/gdi.h"

namespace qarvel::win32 {

/// The application window: zero-sized, unowned and visible, so that it holds
/// the one taskbar button (the application title and icon). Every form is
/// owned by it and has no taskbar button of its own. Null before Start().
HWND ApplicationWindow();
/// The application icon at the system's large and small sizes (null when
/// none has been set).
HICON LargeIcon();
HICON SmallIcon();

/// The show command that the process was started with (STARTUPINFO), or
/// SW_SHOWNORMAL when the starter gave none.
int StartupShowCommand();
/// Minimises the application to its taskbar button with `show_command`
/// (SW_MINIMIZE or SW_SHOWMINNOACTIVE): its visible forms are hidden, and
/// they and `also_show` (when not null) are shown again when the taskbar
/// button restores the application.
void MinimiseApplication(int show_command, HWND also_show = nullptr);

/// Makes the form's window and its controls' windows and attaches the peers.
void RealizeForm(TForm& form);
/// The window of a realised form, or null.
HWND FormWindow(const TForm& form);
/// Whether `window` is the top-level window of one of the program's forms.
bool IsFormWindow(HWND window);

/// Runs `handle` for a window or dialog procedure: its result, or, when it
/// throws, a zero result. A window procedure must not let a C++ exception
/// leave it, since Win32's frames lie between it and the message loop: the
/// failure is kept (TApplication::KeepFailure), and the loop shows it once
/// the dispatch has returned.
template <typename Handle>
auto KeepingFailures(Handle handle) -> decltype(handle()) {
  try {
    return handle();
  } catch (...) {
    Application().KeepFailure(std::current_exception());
    return {};
  }
}

/// Translates and dispatches one message. The Tab key moves the focus
/// between the controls of a form (IsDialogMessage); Enter (Return or the
/// keypad's) presses the focused push button, as in a classic window; every
/// other key goes to the focused control as it is, so Enter elsewhere and Esc
/// press no button: a form has no default or cancel button.
void DispatchInput(MSG& message);
/// When `window` is one of our enabled push buttons: presses it (BM_CLICK,
/// which draws it pushed and raises its click) and returns true.
bool PressButton(HWND window);

/// While it lives, every visible, enabled top-level window of this thread
/// but `spare` is disabled (a modal box is open; the box disables and enables
/// its own owner, `spare`). Restore() or the destructor enables them again;
/// the destructor then activates the window that was active before.
class TDisabledWindows {
 public:
  explicit TDisabledWindows(HWND spare = nullptr);
  ~TDisabledWindows();
  TDisabledWindows(const TDisabledWindows&) = delete;
  TDisabledWindows& operator=(const TDisabledWindows&) = delete;

  void Restore();

 private:
  HWND active_;
  HWND spare_;
  std::vector<HWND> disabled_;
};

/// The message box: our own modal dialog (ShowMessage in gui/dialogs.h).
void RunMessageBox(std::string_view caption, std::string_view text);
/// The failure display: the system's error box owned by the active window.
void RunErrorBox(std::string_view caption, std::string_view text);

/// The system's open dialog with the settings of `dialog`.
std::optional<std::string> ExecuteOpenDialog(const TOpenDialog& dialog);

/// The shell's open action on `target`, maximised, without owner.
void ShellOpenMaximised(std::string_view target);

/// A font of `font`'s face and pixel height.
TOwnedFont MakeFont(const TFont& font);
/// The system's message font.
TOwnedFont MakeMessageFont();
/// The height of text in `font` at the display's density: the font is made
/// `font.height` pixels high at 96 dots per inch and in proportion at others.
int DisplayTextHeight(const TFont& font);
/// The extent of `text` in `font` as a label draws it (TBackend::TextExtent).
TTextExtent TextExtent(const TFont& font, std::string_view text);

}  // namespace qarvel::win32
