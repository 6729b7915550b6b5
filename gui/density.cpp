/*
 * Applies the density rule: every length is scaled by ScaleLength's single rounding, and a density
 * reaches lengths through the text height it gives.
 */
#include "gui/density.h"

#include <cmath>

namespace qarvel {

int ScaleLength(int value, int multiplier, int divisor) {
  // The product is computed in double, so value * multiplier cannot overflow int.
  return static_cast<int>(std::lround(static_cast<double>(value) * multiplier / divisor));
}

TRect ScaleEdges(const TRect& rect, int multiplier, int divisor) {
  const int left = ScaleLength(rect.left, multiplier, divisor);
  const int top = ScaleLength(rect.top, multiplier, divisor);
  // E.g. {10, 5, 7, 9} by 20/13: left 15, right edge 17 gives 26, so the width is 11.
  return {left, top, ScaleLength(rect.left + rect.width, multiplier, divisor) - left,
          ScaleLength(rect.top + rect.height, multiplier, divisor) - top};
}

int TextHeightAt(int dots_per_inch) {
  return dots_per_inch > 0 ? ScaleLength(kDesignTextHeight, dots_per_inch, kDesignDotsPerInch)
                           : kDesignTextHeight;
}

int ScaledToDensity(int design, int dots_per_inch) {
  // E.g. 18 at 144: the text height is 20, then 18 * 20 / 13 = 27.7, which rounds to 28.
  return ScaleLength(design, TextHeightAt(dots_per_inch), kDesignTextHeight);
}

int DisplayDotsPerInch(std::optional<double> desktop, double screen) {
  const double chosen = desktop && *desktop > 0 ? *desktop : screen;
  return chosen > 0 ? static_cast<int>(std::lround(chosen)) : 0;
}

}  // namespace qarvel
