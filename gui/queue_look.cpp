#include "gui/queue_look.h"

namespace qarvel {

void TQueueLook::Read() {
  steps_left_ = kStepsPerReading;
  const std::int64_t now = now_();
  if (looked_ && now - last_look_ < kIntervalMs) return;
  looked_ = true;
  // From before the look: a look that takes long (a message handled meanwhile)
  // is not added to the next interval.
  last_look_ = now;
  look_();
}

}  // namespace qarvel
