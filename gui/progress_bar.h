// A horizontal progress bar.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/application.h"
#include "gui/control.h"

namespace qarvel {

/// A horizontal bar with a 32-bit range, drawn in blocks inside a one-pixel
/// frame and a one-pixel gap. Takes no focus. Its peer is told (TChange::kProgress) only when what
/// it draws changes, that is when FilledWidth() changes, and paints the new
/// state at once, so that a long loop can move the position on every step;
/// each new position is a step of that loop (TApplication::BusyStep).
class TProgressBar : public TControl {
 public:
  using TControl::TControl;
  std::unique_ptr<TControlPeer> MakePeer(TPeerMaker& maker) override {
    return maker.MakeProgressBar(*this);
  }

  std::int32_t Min() const { return min_; }
  std::int32_t Max() const { return max_; }
  std::int32_t Position() const { return position_; }
  /// The position is kept within the range: setting the range moves it in
  /// when it falls outside; a maximum below the minimum is taken as the
  /// minimum.
  void SetMax(std::int32_t max);
  void SetRange(std::int32_t min, std::int32_t max);
  /// Cheap while the filled width stays: a long loop may call it on every
  /// step.
  void SetPosition(std::int32_t position) {
    Application().BusyStep();
    position_ = position < min_ ? min_ : position > max_ ? max_ : position;
    if (position_ < same_from_ || position_ >= same_below_) Update();
  }

  /// Pixels drawn filled inside the frame: the inner width (the width less
  /// the frame and the gap on either side, four pixels) times
  /// (position - min) / (max - min), rounded down; 0 for an empty range.
  int FilledWidth() const;

 protected:
  void BoundsChanged() override {
    drawn_filled_width_ = FilledWidth();
    same_from_ = same_below_ = position_;  // the next position works it out again
  }

 private:
  void Update();

  std::int32_t min_ = 0;
  std::int32_t max_ = 100;
  std::int32_t position_ = 0;
  int drawn_filled_width_ = 0;
  // The positions [same_from_, same_below_) give the filled width drawn.
  std::int64_t same_from_ = 0;
  std::int64_t same_below_ = 0;
};

}  // namespace qarvel
