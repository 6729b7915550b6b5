// Fitting a run's 64-bit progress counts into the bar's 32-bit range.
#pragma once

#include <cstdint>

namespace qarvel {

/// Divides every count by one factor, chosen from the run's maximum, so that
/// the maximum fits a signed 32-bit range. Counts up to INT32_MAX pass as they
/// are; above that the bar shows the same fraction, coarser.
class TProgressScale {
 public:
  TProgressScale() = default;
  explicit TProgressScale(std::int64_t maximum);

  std::int32_t ToBar(std::int64_t count) const;
  std::int64_t Divisor() const { return divisor_; }

 private:
  std::int64_t divisor_ = 1;
};

}  // namespace qarvel
