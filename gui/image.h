// A picture control.
#pragma once

#include <memory>
#include <optional>

#include "gui/control.h"
#include "gui/picture.h"

namespace qarvel {

/// Draws its picture at its top-left corner; what the picture does not cover
/// shows the form's background. Takes no focus. At the design density the
/// picture is drawn unscaled; when the form is scaled to another density
/// (TForm::ScaleBy), the picture is scaled once, smoothly (ScaleBitmap), to
/// the size that its edges take by the same rule as the control's, so that
/// it covers the control as it does at the design density.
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

  /// Backend: the pixels to draw, decoded (and scaled) on the first call;
  /// null when there are none. A picture that cannot be decoded draws as
  /// empty: its failure is kept for the message loop
  /// (TApplication::KeepFailure) once, and the picture stays empty until it
  /// changes.
  const TBitmap* DrawableBitmap();

  /// Raised by a left-button click on the control.
  TNotifyEvent OnClick;
  /// Backend: the user clicked the control with the left button. Raises
  /// OnClick as an event of the message loop.
  void UserClick();

 private:
  void Scaled(const TRect& before, int multiplier, int divisor) override;

  TPicture picture_;
  bool undecodable_ = false;
  // The control's corner before its first scaling, and the scale since.
  TRect design_bounds_;
  int multiplier_ = 1;
  int divisor_ = 1;
  std::optional<TBitmap> scaled_;
};

}  // namespace qarvel
