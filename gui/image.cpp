/*
 * Hands a backend the bitmap to draw, scaled by the product of every scaling the image has
 * received. The scaled copy is cached and dropped whenever the picture or the scale changes. A
 * picture that failed to decode or scale is marked so, and is not tried again until the picture
 * changes.
 */
#include "gui/image.h"

#include "gui/application.h"
#include "gui/bitmap_scale.h"
#include "gui/density.h"

namespace qarvel {

void TImage::PictureChanged() {
  undecodable_ = false;
  scaled_.reset();
  NotifyPeer(TChange::kPicture);
}

void TImage::Scaled(const TRect& before, int multiplier, int divisor) {
  // Equal factors mean the image has not been scaled yet, so these bounds are its design bounds.
  // Later scalings multiply into the factors: 3/2 then 4/3 gives 12/6.
  if (multiplier_ == divisor_) design_bounds_ = before;
  multiplier_ *= multiplier;
  divisor_ *= divisor;
  scaled_.reset();
}

const TBitmap* TImage::DrawableBitmap() {
  TGraphic* graphic = picture_.Graphic();
  if (graphic == nullptr || undecodable_) return nullptr;
  try {
    const TBitmap& bitmap = graphic->Bitmap();
    if (bitmap.width <= 0 || bitmap.height <= 0) return nullptr;
    if (multiplier_ == divisor_) return &bitmap;
    if (!scaled_) {
      // The bitmap's size is scaled as a rectangle placed at the design top-left, from the
      // accumulated factors, never from an already scaled size.
      const TRect edges =
          ScaleEdges({design_bounds_.left, design_bounds_.top, bitmap.width, bitmap.height},
                     multiplier_, divisor_);
      if (edges.width <= 0 || edges.height <= 0) return nullptr;
      scaled_ = ScaleBitmap(bitmap, edges.width, edges.height);
    }
    return &*scaled_;
  } catch (...) {
    // The failure is kept once. Later draws return null without retrying, until PictureChanged
    // clears the flag.
    undecodable_ = true;
    Application().KeepFailure(std::current_exception());
    return nullptr;
  }
}

void TImage::UserClick() {
  Application().HandleEvent([this] {
    if (OnClick) OnClick(this);
  });
}

}  // namespace qarvel
