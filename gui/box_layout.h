// Where the parts of a box go: its text, the optional icon beside it and its
// one button, in a client area wide enough for the caption in the title bar.
// The backend supplies the measures of its look and of the texts.
#pragma once

#include "gui/rect.h"

namespace qarvel {

/// The measures of a box's look, in pixels on the screen.
struct TBoxMetrics {
  int margin_x = 0;  ///< Left and right of the content.
  int margin_y = 0;  ///< Above the content and below the button.
  int spacing = 0;   ///< Between the content and the button.
  int button_width = 0;
  int button_height = 0;
  int button_margin = 0;    ///< The least room left and right of the button.
  int icon_size = 0;        ///< A square icon left of the text, margin_x from it; 0: none.
  int caption_height = 0;   ///< The title bar's height.
  int caption_padding = 0;  ///< Beside the caption's text in the title bar.
};

/// A box laid out: its client size and its parts' places in the client area.
struct TBoxLayout {
  TSize client;
  TRect icon;  ///< Empty when the box has no icon.
  TRect text;
  TRect button;
  friend bool operator==(const TBoxLayout&, const TBoxLayout&) = default;
};

/// Lays out a box whose (already broken) text takes `text` and whose caption
/// is `caption_width` wide: the content (the icon, and the text centred
/// beside it vertically) at the margins, the button centred below it. The box
/// is as wide as the widest of its content, its button with its margins and
/// its caption beside the title bar's buttons (the window's icon and the
/// minimise, maximise and close buttons that a window manager may show, with
/// padding: six squares of the title bar's height).
TBoxLayout LayOutBox(const TBoxMetrics& metrics, TSize text, int caption_width);

/// The widest that the text of a box with `metrics` may be on a screen
/// `screen_width` pixels wide, when the box is at least `least_width` wider
/// than its frame (BoxWidthLimit).
int BoxTextLimit(const TBoxMetrics& metrics, int screen_width, int least_width);

/// A rectangle of `size` centred in `area` (halves rounded towards zero).
TRect CentredIn(const TRect& area, TSize size);

}  // namespace qarvel
