#include "ui/progress_scale.h"

#include <algorithm>
#include <limits>

namespace qarvel {

namespace {
constexpr std::int64_t kBarLimit = std::numeric_limits<std::int32_t>::max();
}  // namespace

TProgressScale::TProgressScale(std::int64_t maximum) {
  if (maximum > kBarLimit) divisor_ = maximum / kBarLimit + (maximum % kBarLimit != 0 ? 1 : 0);
}

std::int32_t TProgressScale::ToBar(std::int64_t count) const {
  // Dividing by one would cost a division for every line of a run.
  const std::int64_t scaled = divisor_ == 1 ? count : count / divisor_;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, 0, kBarLimit));
}

}  // namespace qarvel
