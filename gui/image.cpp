#include "gui/image.h"

#include "gui/application.h"

namespace qarvel {

void TImage::UserClick() {
  Application().HandleEvent([this] {
    if (OnClick) OnClick(this);
  });
}

}  // namespace qarvel
