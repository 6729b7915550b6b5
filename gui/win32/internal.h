// Pieces of the Win32 backend that its files share. Every call is the wide
// (...W) form: the class library's texts are UTF-8, turned into UTF-16 at the
// call (base/wide_text.h), so that they read the same under every ANSI code
// page.
#pragma once

#include <windows.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/application.h"
#include "gui/backend.h"
#include "gui/box.h"
#include "gui/font.h"
#include "gui/form.h"
#include "gui/key_policy.h"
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

/// Answers WM_SETCURSOR with the wait cursor while TBackend::ShowBusy has it
/// shown: true when it did (the window's own answer is not given then).
bool SetBusyCursor(UINT message);

/// Makes the form's window and its controls' windows and attaches the peers.
void RealizeForm(TForm& form);
/// The window of a realised form, or null.
HWND FormWindow(const TForm& form);
/// Whether `window` is the top-level window of one of the program's forms.
bool IsFormWindow(HWND window);
/// The form whose top-level window `window` is, or null.
TForm* FormOf(HWND window);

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

/// Translates and dispatches one message of the message loop. A key goes
/// first to the key policy (TApplication::UserKey, with the control it is
/// for), which may drop it or have the focused button pressed; the Tab key
/// moves the focus between the controls of a form (IsDialogMessage); every
/// other key goes to the focused control as it is.
void DispatchInput(MSG& message);
/// The key policy's terms for a key message (WM_KEYDOWN, WM_KEYUP and their
/// WM_SYS... forms), or nothing for another message: Return and the keypad's
/// Enter are told apart by their extended flag, a repeat by the flag of the
/// key's previous state.
std::optional<TKeyEvent> KeyEventOf(const MSG& message);
/// The control of a form whose window `window` is, or null.
TControl* ControlOf(HWND window);
/// Presses `window`, one of our push buttons (BM_CLICK, which draws it
/// pushed and raises its click).
void PressButton(HWND window);
/// From Start() on, the keys of the modal loops of the program's boxes and
/// dialog (the system's message boxes and open dialog among them) pass the
/// key policy too: a hook on the thread's message filter drops what it
/// drops before the box or dialog sees it.
void FilterModalKeys();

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

/// The message box: our own modal dialog laid out as `box` (ShowMessage in
/// gui/dialogs.h), owned by the window of `box.owner`.
void RunMessageBox(const TBox& box);
/// The failure display: the system's error box owned by the window of
/// `box.owner` (none: task-modal), with `box`'s caption and its text as broken
/// (MessageBoxW breaks only at blanks, so a long path would leave the
/// screen).
void RunErrorBox(const TBox& box);

/// The system's open dialog with the settings of `dialog`.
std::optional<std::string> ExecuteOpenDialog(const TOpenDialog& dialog);

/// The shell's open action on `target`, maximised, without owner.
void ShellOpenMaximised(std::string_view target);

/// A font of `font`'s face, pixel height and weight; a system font as the
/// system names it.
TOwnedFont MakeFont(const TFont& font);
/// The system's font of `kind` (TBackend::SystemFont).
std::optional<TFont> SystemFont(TSystemFont kind);
/// The display's vertical dots per inch.
int DotsPerInch();
/// The extent of `text` in `font` as a label draws it (TBackend::TextExtent).
TTextExtent TextExtent(const TFont& font, std::string_view text);

}  // namespace qarvel::win32
