// The display's density and the one rule by which everything laid out at 96
// dots per inch follows it.
#pragma once

#include <optional>

#include "gui/rect.h"

namespace qarvel {

/// The density that every window, box and dialog is designed at.
inline constexpr int kDesignDotsPerInch = 96;
/// The height of text in the class library's fonts at the design density.
inline constexpr int kDesignTextHeight = 13;

/// `value` * `multiplier` / `divisor`, rounded to the nearest whole number
/// (halves away from zero): the one rounding of every scaled length.
int ScaleLength(int value, int multiplier, int divisor);

/// `rect` with each of its edges scaled where it stands (ScaleLength of its
/// left, top, right and bottom), so that rectangles that meet still meet.
TRect ScaleEdges(const TRect& rect, int multiplier, int divisor);

/// The height of text at `dots_per_inch`: kDesignTextHeight at the design
/// density, in proportion at others (a density that is not positive counts
/// as the design one). Windows are scaled by it against kDesignTextHeight.
int TextHeightAt(int dots_per_inch);

/// A length of `design` pixels, designed at 96 dots per inch, at
/// `dots_per_inch`, by the same rule as the windows.
int ScaledToDensity(int design, int dots_per_inch);

/// The density that a display gives the program: the one that the desktop
/// asks for where it sets one (on X11 the resource Xft.dpi, which GNOME and
/// KDE set for a scaled display), else the screen's own; rounded to a whole
/// number, and 0 where neither is known.
int DisplayDotsPerInch(std::optional<double> desktop, double screen);

}  // namespace qarvel
