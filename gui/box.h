// The program's boxes as the class library lays them out for every backend:
// the message box and the failure display, their texts, font, measures and
// place. A backend only draws what this gives it (or, where the system has a
// box of its own, hands the system the caption and the broken text).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gui/box_layout.h"
#include "gui/font.h"
#include "gui/rect.h"

namespace qarvel {

class TForm;

/// The message box's one button.
inline constexpr std::string_view kMessageBoxCaption = "OK";
/// The system's OK button in the system's language, as the window's texts
/// are (the failure display's button where the backend draws it, and the
/// open dialog's question boxes).
inline constexpr std::string_view kSystemOkCaption = "确定";
/// The line that a box shows for `count` lines of its text that it has no
/// room for, in the words of the window's texts.
std::string MoreLinesText(std::size_t count);

enum class TBoxIcon { kNone, kError };

/// A box laid out.
struct TBox {
  std::string caption;
  std::string text;                ///< As it was given.
  std::vector<std::string> lines;  ///< The text broken into lines.
  /// The lines, each but the last ended by LF: the text as the box draws it.
  std::string BrokenText() const;
  TBoxIcon icon = TBoxIcon::kNone;
  std::string button;  ///< The one button's caption.
  TFont font;          ///< The text's and the button's.
  TFont caption_font;  ///< The title bar's.
  TBoxLayout layout;   ///< The client area and its parts.
  /// The work area in which the box's window, frame and all, is centred
  /// (CentredIn).
  TRect area;
  /// The form that the box belongs to (BoxOwner): modal over it, and over
  /// the application's other windows too; null for none (task-modal).
  TForm* owner = nullptr;
};

/// The form that a box opened now belongs to: the active one, else the main
/// form while it is shown; null when there is neither (a start-up failure).
TForm* BoxOwner();

/// The font of the program's own windows: the main form's when it has been
/// realised (scaled to the density), else the default font scaled to the
/// display's density.
TFont MainWindowFont();
/// The boxes' font: the system's message font where the system names one,
/// else MainWindowFont().
TFont BoxFont();

/// Lays out a box captioned `caption` with `text` (lines ended by CR LF, CR
/// or LF), the icon and one button captioned `button`, on the backend's
/// display:
/// - in BoxFont(), the caption in the system's caption font (else the box
///   font in bold);
/// - its measures in the dialog units of its font, as the system's message
///   boxes are laid out: margins of 8 units, 10 between the text and the
///   button, a button of 50 x 14 units; the icon 32 pixels square at 96 dots
///   per inch, in proportion at others (ScaledToDensity); room beside the
///   caption for a title bar's buttons (the system's title bar height, else
///   18 pixels at 96 dots per inch);
/// - its text broken (BreakBoxText) so that the box is no wider than five
///   eighths of the work area (nor narrower than 200 pixels at 96 dots per
///   inch allow);
/// - no taller than the work area: with its title bar and as much again for
///   the frame it keeps as many lines as fit (WithinLines);
/// - centred in the work area of the monitor that shows the main form;
/// - owned by BoxOwner().
TBox MakeBox(std::string_view caption, std::string_view text, TBoxIcon icon,
             std::string_view button);

/// `lines` as a box of room for `most` lines (at least two) shows them: all
/// when they fit, else the first `most` - 1 and then MoreLinesText of the
/// others.
std::vector<std::string> WithinLines(std::vector<std::string> lines, int most);

}  // namespace qarvel
