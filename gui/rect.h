// The rectangles and sizes of the class library, in pixels.
#pragma once

namespace qarvel {

/// A width and a height in pixels.
struct TSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

/// A rectangle in pixels from its top-left corner: of a form's client area
/// for a control, of the screen for a monitor's work area.
struct TRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace qarvel
