// A picture control.
#pragma once

#include "gui/control.h"
#include "gui/picture.h"

namespace qarvel {

/// Draws its picture unscaled at its top-left corner; what the picture does
/// not cover shows the form's background. Takes no focus.
class TImage : public TControl {
 public:
  using TControl::TControl;

  /// After changing the picture of a shown control, call PictureChanged().
  TPicture& Picture() { return picture_; }
  const TPicture& Picture() const { return picture_; }
  /// Tells the peer that the picture was replaced.
  void PictureChanged() { NotifyPeer(TChange::kPicture); }

  /// Raised by a left-button click on the control.
  TNotifyEvent OnClick;
  /// Backend: the user clicked the control with the left button. Raises
  /// OnClick as an event of the message loop.
  void UserClick();

 private:
  TPicture picture_;
};

}  // namespace qarvel
