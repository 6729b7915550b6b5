/*
 * Resamples packed RGB bitmaps with stb_image_resize, set up to use Catmull-Rom when enlarging and
 * Mitchell when shrinking.
 */
#include "gui/bitmap_scale.h"

#include <cstddef>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STBIR_DEFAULT_FILTER_UPSAMPLE STBIR_FILTER_CATMULLROM
#define STBIR_DEFAULT_FILTER_DOWNSAMPLE STBIR_FILTER_MITCHELL
#include <stb_image_resize.h>

namespace qarvel {

TBitmap ScaleBitmap(const TBitmap& bitmap, int width, int height) {
  // An unchanged size returns a copy, so the pixels stay exactly equal.
  if (width == bitmap.width && height == bitmap.height) return bitmap;
  TBitmap scaled;
  scaled.width = width;
  scaled.height = height;
  scaled.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  // A stride of 0 means rows are packed; 3 channels per pixel.
  stbir_resize_uint8(bitmap.rgb.data(), bitmap.width, bitmap.height, 0, scaled.rgb.data(), width,
                     height, 0, 3);
  return scaled;
}

}  // namespace qarvel
