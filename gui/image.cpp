#include "gui/image.h"

#include "gui/application.h"

namespace qarvel {

void TImage::PictureChanged() {
  undecodable_ = false;
  NotifyPeer(TChange::kPicture);
}

const TBitmap* TImage::DrawableBitmap() {
  TGraphic* graphic = picture_.Graphic();
  if (graphic == nullptr || undecodable_) return nullptr;
  try {
    const TBitmap& bitmap = graphic->Bitmap();
    return bitmap.width > 0 && bitmap.height > 0 ? &bitmap : nullptr;
  } catch (...) {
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
