// A single-line edit box.
#pragma once

#include <memory>
#include <string>

#include "gui/control.h"

namespace qarvel {

/// One line of editable text, without length limit, scrolling sideways when
/// wider than the box. Receiving the focus other than by a mouse click selects
/// its whole text (UserFocused).
class TEdit : public TControl {
 public:
  using TControl::TControl;
  std::unique_ptr<TControlPeer> MakePeer(TPeerMaker& maker) override {
    return maker.MakeEdit(*this);
  }

  const std::string& Text() const { return text_; }
  /// Replaces the text. When `text` differs from the current text, raises
  /// OnChange once before returning; when it is equal, nothing happens.
  void SetText(std::string text);
  bool CanFocus() const override { return true; }

  /// Raised once for every change of the text, however made; never when the
  /// control is created.
  TNotifyEvent OnChange;

  /// Backend: the user changed the text (one typed or deleted character, a
  /// paste, a cut) and it now reads `text`. Takes it and, if it differs,
  /// raises OnChange as an event of the message loop.
  void UserChangeText(std::string text);
  /// Backend: the edit received the keyboard focus, `by_click` of the mouse
  /// or otherwise (the Tab key, the window's activation). Otherwise its whole
  /// text is selected (the peer is told TChange::kSelectAll).
  void UserFocused(bool by_click);

 private:
  void Change();

  std::string text_;
};

}  // namespace qarvel
