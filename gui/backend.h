// The platform backend behind the class library: the native windows, the
// message loop and the system's boxes, dialog and shell.
//
// One backend serves the process: the platform's own (made by
// MakePlatformBackend(), in the platform's backend files) unless a test
// installs another with TScopedBackend. A display-free test installs a fake
// that records the boxes, dialogs and shell calls and realises nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gui/rect.h"

namespace qarvel {

class TApplication;
class TForm;
class TIcon;
class TOpenDialog;
struct TBox;
struct TFont;
enum class TSystemFont;

/// How much room a text takes when drawn: its widest line's width and its
/// lines' height (none: zero), with the height of one line of its font.
struct TTextExtent {
  int width = 0;
  int height = 0;
  int line_height = 0;
  friend bool operator==(const TTextExtent&, const TTextExtent&) = default;
};

/// How the system asks the program to show itself when it starts (on
/// Windows the show command of the shortcut or of whoever started it).
enum class TStartupShow {
  kNormal,             ///< normally, or nothing asked
  kMaximised,          ///< maximised
  kMinimised,          ///< minimised and active
  kMinimisedInactive,  ///< minimised, another window staying active
};

/// A backend turns the system's input into the class library's calls and the
/// library's decisions into native calls, and reports the facts of the
/// display that the library decides by. It decides nothing itself: what a
/// key does, whether a drop is taken, how big a window or box is and where
/// it goes, its font and its texts are the portable code's.
class TBackend {
 public:
  virtual ~TBackend() = default;

  /// Starts the window system (on X11: opens the display). Called once, by
  /// TApplication::Initialize(). Throws EDisplayError when it cannot.
  virtual void Start() = 0;
  /// The application's icon, for every window the backend makes from now on
  /// and (where the platform has one) the taskbar button.
  virtual void SetApplicationIcon(const TIcon& icon) = 0;
  /// The application's title (the taskbar button's text where the platform
  /// gives the application one).
  virtual void SetApplicationTitle(std::string_view title) = 0;

  /// Gives `form` and each of its controls a peer (TForm::AttachPeer,
  /// TControl::AttachPeer), with the form's state as it stands (TForm::Show
  /// has applied the density rule). Called once per form, before it is first
  /// shown.
  virtual void Realize(TForm& form) = 0;
  /// The extent of `text` (lines ended by LF, "&" and "@" ordinary
  /// characters) drawn in `font` as a label draws it, on the display that
  /// Start() opened.
  virtual TTextExtent TextExtent(const TFont& font, std::string_view text) = 0;
  /// The display's density: its vertical dots per inch, as the system gives
  /// them to the program.
  virtual int DotsPerInch() = 0;
  /// The work area (the screen less the task bars and docks) of the monitor
  /// that shows `form`'s window; of the primary monitor when `form` is null
  /// or not on the screen.
  virtual TRect WorkArea(const TForm* form) = 0;
  /// The system's font of `kind` where the system names one (as TFont with
  /// TFont::system set, which the backend draws in exactly); nothing where
  /// it names none.
  virtual std::optional<TFont> SystemFont(TSystemFont kind) = 0;
  /// The height of a window's title bar where the system tells it; nothing
  /// where a window manager of its own draws it.
  virtual std::optional<int> TitleBarHeight() = 0;
  /// How the system asks the program to show itself at its start.
  virtual TStartupShow StartupShow() = 0;
  /// Minimises the application to its taskbar button (where the platform
  /// gives it one; else the forms' windows each), activating another
  /// program's window or not: the forms' windows are hidden already
  /// (TApplication::Minimise). When the user restores it, the backend calls
  /// TApplication::UserRestore.
  virtual void MinimiseApplication(bool activate_another) = 0;
  /// The form whose window is active (has the keyboard focus), or null.
  virtual TForm* ActiveForm() = 0;
  /// Now, on the clock that the system stamps key strokes with (TKeyEvent::
  /// time); nothing where the backend gives keys no time.
  virtual std::optional<std::uint32_t> InputTime() = 0;
  /// Takes and dispatches input until `application` is Terminated(), then
  /// returns after the current message. A failure kept meanwhile
  /// (TApplication::KeepFailure) is shown at the loop's next turn.
  virtual void RunLoop(TApplication& application) = 0;
  /// A failure was just kept: the loop is to turn soon, even without input,
  /// so that it is shown.
  virtual void WakeLoop() = 0;

  /// Shows the wait cursor over every window of the program while `busy`
  /// (TApplication::TBusy: a handler holds the thread for long), and the
  /// cursors that the controls ask for again once not. Paints nothing else.
  virtual void ShowBusy(bool busy) = 0;

  /// Looks at the message queue without taking anything from it (for
  /// TApplication::BusyStep, while a handler holds the thread): the system
  /// sees the thread answer, and messages sent to its windows by the system
  /// or other programs are handled meanwhile (TApplication::Looking() is
  /// true); input and posted messages stay queued for after the handler.
  /// Paints nothing.
  virtual void LookAtQueue() = 0;

  /// The message box (see ShowMessage): `box` as laid out, modal, owned by
  /// its owner form (TBox::owner; none: task-modal); returns when the user
  /// has closed it.
  virtual void MessageBox(const TBox& box) = 0;
  /// The failure display: the system's modal error box with the error icon
  /// and one OK button where the system has one (then only the caption and
  /// the broken text of `box` are used), else `box` with its icon; owned as
  /// the message box is. Every window of the application is disabled while it
  /// is open; afterwards the active window and the focus are restored.
  virtual void ErrorBox(const TBox& box) = 0;
  /// The start-up failure report: the system's task-modal error box without
  /// owner, captioned `caption`. When the window system could not be started,
  /// writes `caption` and `text` to the standard error stream instead.
  virtual void StartupFailureBox(std::string_view caption, std::string_view text) = 0;

  /// Shows the open dialog with `dialog`'s settings (TOpenDialog::Execute
  /// gives the contract) and returns the full path chosen, before the default
  /// extension and the length limit are applied; nothing when the user
  /// cancelled or the dialog failed. A dialog of the backend's own shows the
  /// texts of OpenDialogTexts().
  virtual std::optional<std::string> ExecuteOpenDialog(const TOpenDialog& dialog) = 0;

  /// The shell's open action (see ShellOpen).
  virtual void ShellOpen(std::string_view target) = 0;
};

/// The backend in use.
TBackend& Backend();

/// The platform's backend; defined by the platform's backend files.
std::unique_ptr<TBackend> MakePlatformBackend();

/// Puts `backend` in place of the one in use for its lifetime.
class TScopedBackend {
 public:
  explicit TScopedBackend(TBackend& backend);
  ~TScopedBackend();
  TScopedBackend(const TScopedBackend&) = delete;
  TScopedBackend& operator=(const TScopedBackend&) = delete;

 private:
  TBackend* previous_;
};

}  // namespace qarvel
