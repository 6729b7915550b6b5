// A control's peer that only records what it is told changed.
#pragma once

#include <variant>
#include <vector>

#include "gui/control.h"
#include "gui/peer.h"

namespace qarvel::testing {

struct RecordingPeer final : TControlPeer {
  explicit RecordingPeer(std::vector<TChange>& log) : log(log) {}
  void Changed(TChange change) override { log.push_back(change); }
  std::vector<TChange>& log;
};

/// A form's peer that records how its window is shown, hidden and given the
/// focus.
struct RecordingFormPeer final : TFormPeer {
  struct Hidden {
    friend bool operator==(const Hidden&, const Hidden&) = default;
  };
  using Call = std::variant<TWindowState, Hidden, const TControl*>;
  explicit RecordingFormPeer(std::vector<Call>& log) : log(log) {}
  void Changed(TChange) override {}
  void Show(TWindowState state) override { log.emplace_back(state); }
  void Hide() override { log.emplace_back(Hidden{}); }
  void Focus(TControl& control) override { log.emplace_back(&control); }
  std::vector<Call>& log;
};

}  // namespace qarvel::testing
