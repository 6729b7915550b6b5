/*
 * Keeps the range and position, and tells the peer only when the filled width changes. It caches
 * the band of positions that fill the same width, so that SetPosition can skip the work.
 */
#include "gui/progress_bar.h"

#include <algorithm>
#include <limits>

#include "base/progress_share.h"

namespace qarvel {

void TProgressBar::SetMax(std::int32_t max) { SetRange(min_, max); }

void TProgressBar::SetRange(std::int32_t min, std::int32_t max) {
  min_ = min;
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
  Update();
}

int TProgressBar::FilledWidth() const {
  // The math is 64-bit so that the inner width times a full 32-bit span cannot overflow. Width 353
  // leaves 349 inner pixels, and position 50 of 0..100 fills 349 * 50 / 100 = 174.
  const std::int64_t inner = std::max(Width() - 4, 0);
  const std::int64_t span = std::int64_t{max_} - min_;
  if (span <= 0) return 0;
  return static_cast<int>(inner * (std::int64_t{position_} - min_) / span);
}

void TProgressBar::Update() {
  const int filled = FilledWidth();
  const std::int64_t inner = std::max(Width() - 4, 0);
  const std::int64_t span = std::int64_t{max_} - min_;
  if (inner > 0 && span > 0) {
    // The smallest offset from min_ that fills `filled` pixels, and the one
    // that fills one more (none past a full bar).
    same_from_ = min_ + FirstPositionShowing(filled, inner, span);
    const std::int64_t more = FirstPositionShowing(filled + 1, inner, span);
    same_below_ = more > span ? std::numeric_limits<std::int64_t>::max() : min_ + more;
  } else {
    // With no inner pixels or an empty range every position fills 0, so the band covers them all.
    same_from_ = std::numeric_limits<std::int64_t>::min();
    same_below_ = std::numeric_limits<std::int64_t>::max();
  }
  if (filled == drawn_filled_width_) return;
  drawn_filled_width_ = filled;
  NotifyPeer(TChange::kProgress);
}

}  // namespace qarvel
