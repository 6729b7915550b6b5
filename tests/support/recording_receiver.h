// A receiver of a splitting run's progress that keeps everything it is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "split/splitting_run.h"

namespace qarvel::testing {

struct RecordingReceiver final : RunReceiver {
  std::vector<std::int64_t> maxima;
  std::vector<std::int64_t> positions;
  /// Positions delivered before the first maximum (a run gives none).
  std::size_t positions_before_maximum = 0;
  /// The paths of the part files in place, in the order the run told them.
  std::vector<std::string> written;
  /// What the run told of each, in the same order.
  std::vector<PartSummary> parts;
  /// Asks the run to stop once it has delivered this many positions; 0:
  /// never.
  std::size_t stop_after_positions = 0;

  bool StopRequested() override {
    return stop_after_positions != 0 && positions.size() >= stop_after_positions;
  }
  void ProgressMaximum(std::int64_t maximum) override {
    if (maxima.empty()) positions_before_maximum = positions.size();
    maxima.push_back(maximum);
  }
  void ProgressPosition(std::int64_t position) override { positions.push_back(position); }
  void PartWritten(const PartSummary& part) override {
    if (part.number == static_cast<std::int64_t>(written.size()) + 1) written.push_back(part.path);
    parts.push_back(part);
  }
};

}  // namespace qarvel::testing
