/*
 * SetCaption stores a changed caption, tells the peer, and then refits.
 */
#include "gui/label.h"

#include <algorithm>

#include "gui/backend.h"
#include "gui/form.h"

namespace qarvel {

void TLabel::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  NotifyPeer(TChange::kText);
  Fit();
}

void TLabel::Fit() {
  if (!auto_size_ || Peer() == nullptr) return;
  const TTextExtent extent = Backend().TextExtent(Owner().Font(), caption_);
  // An empty caption still gets its line height, so the label stays one line high.
  SetBounds({Left(), Top(), extent.width, std::max(extent.height, extent.line_height)});
}

}  // namespace qarvel
