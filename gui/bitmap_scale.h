// Decoded pixels scaled to another size.
#pragma once

#include "gui/picture.h"

namespace qarvel {

/// `bitmap` resampled smoothly to `width` x `height` (both at least 1): each
/// pixel weighs the source pixels it covers, with the filters of stb's image
/// resizer (Catmull-Rom when enlarging, Mitchell when shrinking), so that
/// edges stay sharp without steps. The same size gives the same pixels.
TBitmap ScaleBitmap(const TBitmap& bitmap, int width, int height);

}  // namespace qarvel
