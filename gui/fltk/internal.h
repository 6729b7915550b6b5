// Pieces of the FLTK backend that its files share. Declared with portable
// types only; the FLTK types stay inside the .cpp files of this folder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gui/backend.h"
#include "gui/form.h"
#include "gui/open_dialog.h"
#include "gui/peer.h"

namespace qarvel::fltk {

/// The FLTK font number and size for `font`: Tahoma, or a sans face of the
/// same pixel height that can draw Chinese text when Tahoma is missing.
struct FontChoice {
  int face = 0;
  int size = 0;
};
FontChoice ChooseFont(const TFont& font);

/// The height of text in the class library's default font at the display's
/// density: TForm::kDesignTextHeight at 96 dots per inch, in proportion at
/// others. The density rule scales every window by it.
int DisplayTextHeight();
/// A length of `design` pixels, designed at 96 dots per inch, at the
/// display's density (rounded to the nearest pixel).
int Scaled(int design);
/// The extent of `text` in `font` as a label draws it (TBackend::TextExtent).
TTextExtent TextExtent(const TFont& font, std::string_view text);
/// The font of the boxes and the open dialog: the main window's font at its
/// scaled height (before the main window is shown, the default font scaled by
/// the density rule).
FontChoice WindowFont();

/// Makes the form's window and its controls' widgets, and attaches the peers.
void RealizeForm(TForm& form);

/// The work area, in screen pixels, of the monitor that shows `form` (the primary one when the
/// form has no window yet).
TRect MonitorOf(const TForm& form);
/// The work area of the monitor that shows most of `window` (screen pixels).
TRect MonitorAround(const TRect& window);
/// The work area of the primary monitor.
TRect PrimaryMonitor();

/// The message box, the failure display and the start-up report.
void MessageBox(std::string_view caption, std::string_view text);
void ErrorBox(std::string_view caption, std::string_view text, bool owned);

/// The open dialog with the settings of `dialog`.
std::optional<std::string> ExecuteOpenDialog(const TOpenDialog& dialog);

/// `text` with every CR LF and lone CR turned into LF, for drawing.
std::string DrawableText(std::string_view text);

/// The window that has the focus, to be made active again after a box (an
/// opaque pointer: FLTK's window, or null).
void* ActiveWindow();
void Reactivate(void* window);

}  // namespace qarvel::fltk
