// A picture control.
#pragma once

#include <memory>

#include "gui/control.h"
#include "gui/picture.h"

namespace qarvel {

/// Draws its picture unscaled at its top-left corner; what the picture does
/// not cover shows the form's background. Takes no focus.
class TImage : public TControl {
 public:
  using TControl::TControl;
  std::unique_ptr<TControlPeer> MakePeer(TPeerMaker& maker) override {
    return maker.MakeImage(*this);
  }

  /// After changing the picture of a shown control, call PictureChanged().
  TPicture& Picture() { return picture_; }
  const TPicture& Picture() const { return picture_; }
  /// Tells the peer that the picture was replaced.
  void PictureChanged();

  /// Backend: the pixels to draw, decoded on the first call; null when there
  /// are none. A picture that cannot be decoded draws as empty: its failure
  /// is kept for the message loop (TApplication::KeepFailure) once, and the
  /// picture stays empty until it changes.
  const TBitmap* DrawableBitmap();

  /// Raised by a left-button click on the control.
  TNotifyEvent OnClick;
  /// Backend: the user clicked the control with the left button. Raises
  /// OnClick as an event of the message loop.
  void UserClick();

 private:
  TPicture picture_;
  bool undecodable_ = false;
};

}  // namespace qarvel
