#include "gui/label.h"

namespace qarvel {

void TLabel::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  NotifyPeer(TChange::kText);
}

}  // namespace qarvel
