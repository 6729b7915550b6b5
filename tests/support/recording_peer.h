// A control's peer that only records what it is told changed.
#pragma once

#include <vector>

#include "gui/peer.h"

namespace qarvel::testing {

struct RecordingPeer final : TControlPeer {
  explicit RecordingPeer(std::vector<TChange>& log) : log(log) {}
  void Changed(TChange change) override { log.push_back(change); }
  std::vector<TChange>& log;
};

}  // namespace qarvel::testing
