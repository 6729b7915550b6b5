/*
 * Computes a box's client size and the rectangles of its parts from pixel metrics, and gives the
 * text-width limit and the centring that MakeBox uses. The layout and the limit share FrameWidth
 * and IconSpace, so the room they leave beside the text agrees.
 */
#include "gui/box_layout.h"

#include <algorithm>

#include "gui/box_text.h"

namespace qarvel {

namespace {

// Six squares: the window's icon, the three title bar buttons and padding.
constexpr int kCaptionSquares = 6;

int IconSpace(const TBoxMetrics& metrics) {
  return metrics.icon_size > 0 ? metrics.icon_size + metrics.margin_x : 0;
}

// The width of the frame around the text: the margins and the icon's room.
int FrameWidth(const TBoxMetrics& metrics) {
  return metrics.margin_x + IconSpace(metrics) + metrics.margin_x;
}

}  // namespace

TBoxLayout LayOutBox(const TBoxMetrics& metrics, TSize text, int caption_width) {
  // The content is as tall as the taller of the text and the icon.
  const int content_height = std::max(text.height, metrics.icon_size);
  const int width = std::max(
      {FrameWidth(metrics) + text.width, metrics.button_width + 2 * metrics.button_margin,
       caption_width + metrics.caption_padding + kCaptionSquares * metrics.caption_height});
  const int button_top = metrics.margin_y + content_height + metrics.spacing;
  TBoxLayout layout;
  layout.client = {width, button_top + metrics.button_height + metrics.margin_y};
  if (metrics.icon_size > 0) {
    layout.icon = {metrics.margin_x, metrics.margin_y, metrics.icon_size, metrics.icon_size};
  }
  layout.text = {metrics.margin_x + IconSpace(metrics),
                 metrics.margin_y + (content_height - text.height) / 2, text.width, text.height};
  layout.button = {(width - metrics.button_width) / 2, button_top, metrics.button_width,
                   metrics.button_height};
  return layout;
}

int BoxTextLimit(const TBoxMetrics& metrics, int screen_width, int least_width) {
  const int frame = FrameWidth(metrics);
  // With margins of 12 and an icon of 32, the frame is 12 + 44 + 12 = 68, which is subtracted from
  // the width limit.
  return BoxWidthLimit(screen_width, frame + least_width) - frame;
}

TRect CentredIn(const TRect& area, TSize size) {
  return {area.left + (area.width - size.width) / 2, area.top + (area.height - size.height) / 2,
          size.width, size.height};
}

}  // namespace qarvel
