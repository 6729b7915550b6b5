// Pieces of the FLTK backend that its files share. Declared with portable
// types only; the FLTK types stay inside the .cpp files of this folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gui/backend.h"
#include "gui/box.h"
#include "gui/font.h"
#include "gui/form.h"
#include "gui/key_policy.h"
#include "gui/open_dialog.h"
#include "gui/peer.h"

namespace qarvel::fltk {

/// The sans families, in fontconfig's order of preference, that can draw
/// Chinese text: after a named face that the machine lacks, and for FLTK's
/// own windows.
inline constexpr char kChineseFamilies[] = "WenQuanYi Micro Hei,Noto Sans CJK SC,sans-serif";

/// The FLTK font number and size for `font`: Tahoma, or a sans face of the
/// same pixel height that can draw Chinese text when Tahoma is missing; the
/// bold face of the family for a bold font.
struct FontChoice {
  int face = 0;
  int size = 0;
};
FontChoice ChooseFont(const TFont& font);

/// The display's density in dots per inch: Xft.dpi where the desktop sets
/// it, else the screen's vertical density as the X server gives it
/// (DisplayDotsPerInch).
int DotsPerInch();
/// The extent of `text` in `font` as a label draws it (TBackend::TextExtent).
TTextExtent TextExtent(const TFont& font, std::string_view text);

/// Makes the form's window and its controls' widgets, and attaches the peers.
void RealizeForm(TForm& form);
/// The control whose widget `widget` is (null for none of ours).
TControl* ControlOf(const void* widget);
/// Iconifies the window of every form that is showing (TApplication::Minimise
/// hid them); the window manager restores them (TApplication::UserRestore).
void IconifyForms();
/// The form whose window holds the keyboard focus, or null.
TForm* FocusedForm();
/// The window of a realised form (an Fl_Window), or null.
void* WindowOf(const TForm& form);
/// Presses the push button `control` as a click does (it is one of ours).
void PressButton(TControl& control);
/// FLTK's dispatch of `event` to `window` (an Fl_Window) drops a form's close
/// while a box or dialog is modal: this hands it to the form
/// (TForm::UserClose), which decides when to close, and returns true; false
/// for any other event.
bool TakeCloseWhileModal(int event, void* window);

/// The work area, in screen pixels, of the monitor that shows `form` (the primary one when the
/// form is null or has no window on the screen).
TRect MonitorOf(const TForm* form);
/// The work area of the monitor that shows most of `window` (screen pixels).
TRect MonitorAround(const TRect& window);
/// The work area of the primary monitor.
TRect PrimaryMonitor();

/// Shows `box` as a small modal window of its own, owned by the window of
/// `box.owner` (none: by nobody); returns when it has been closed.
void RunBox(const TBox& box);
/// Presses the one button of the box that is open, if one is: it closes.
bool PressOpenBox();

/// The open dialog with the settings of `dialog`.
std::optional<std::string> ExecuteOpenDialog(const TOpenDialog& dialog);

/// Lets nothing of FLTK read or write its preference files (its options take
/// FLTK's defaults; its file chooser keeps nothing). Called once, before any
/// window is made.
void KeepNoPreferences();

/// Turns the key events of every window into the key policy's
/// (TApplication::UserKey) and performs what it decides. Called once, when
/// the display has been opened.
void InstallKeyPolicy();

/// The window that has the focus, to be made active again after a box (an
/// opaque pointer: FLTK's window, or null).
void* ActiveWindow();
void Reactivate(void* window);

}  // namespace qarvel::fltk
