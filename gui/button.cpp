/*
 * Notifies the peer only when the caption really changes, and runs a user's press on an enabled
 * button through the application's event handling.
 */
#include "gui/button.h"

#include "gui/application.h"

namespace qarvel {

void TButton::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  NotifyPeer(TChange::kText);
}

void TButton::Click() {
  if (OnClick) OnClick(this);
}

void TButton::UserClick() {
  if (!Enabled()) return;
  Application().HandleEvent([this] { Click(); });
}

}  // namespace qarvel
