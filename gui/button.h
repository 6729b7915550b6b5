// A push button.
#pragma once

#include <memory>
#include <string>

#include "gui/control.h"

namespace qarvel {

/// A push button with a caption (no accelerator: "&" is an ordinary
/// character). It is neither the form's default nor its cancel button: Esc
/// never presses it, nor Enter while another control has the focus. A click,
/// Space while it has the focus, or a new press of Enter while it has the
/// focus (not Enter's repeats: TKeyPolicy) presses it.
class TButton : public TControl {
 public:
  using TControl::TControl;
  std::unique_ptr<TControlPeer> MakePeer(TPeerMaker& maker) override {
    return maker.MakeButton(*this);
  }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool CanFocus() const override { return true; }

  /// Raised by a click on the enabled button.
  TNotifyEvent OnClick;

  /// Raises OnClick, enabled or not (the program's own click).
  void Click();
  /// Backend: the user pressed the button. Ignored while it is disabled;
  /// otherwise raises OnClick as an event of the message loop
  /// (TApplication::HandleEvent).
  void UserClick();

 private:
  std::string caption_;
};

}  // namespace qarvel
