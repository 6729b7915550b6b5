// A receiver of a splitting run's progress that keeps everything it is given.
#pragma once

#include <cstdint>
#include <vector>

#include "split/splitting_run.h"

namespace qarvel::testing {

struct RecordingReceiver final : RunReceiver {
  std::vector<std::int64_t> maxima;
  std::vector<std::int64_t> positions;
  /// Positions delivered before the first maximum (a run gives none).
  std::size_t positions_before_maximum = 0;

  void ProgressMaximum(std::int64_t maximum) override {
    if (maxima.empty()) positions_before_maximum = positions.size();
    maxima.push_back(maximum);
  }
  void ProgressPosition(std::int64_t position) override { positions.push_back(position); }
};

}  // namespace qarvel::testing
