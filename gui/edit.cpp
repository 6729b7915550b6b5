#include "gui/edit.h"

#include "gui/application.h"

namespace qarvel {

void TEdit::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  NotifyPeer(TChange::kText);
  Change();
}

void TEdit::UserChangeText(std::string text) {
  if (text == text_) return;
  // The peer shows this text already: no notification back to it.
  text_ = std::move(text);
  Application().HandleEvent([this] { Change(); });
}

void TEdit::UserFocused(bool by_click) {
  if (!by_click) NotifyPeer(TChange::kSelectAll);
}

void TEdit::Change() {
  if (OnChange) OnChange(this);
}

}  // namespace qarvel
