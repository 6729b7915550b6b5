// A progress bar drawn on one line of a terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qarvel::cli {

/// Draws "[#####     ]  50%" and redraws it only when what it shows changes,
/// so that it can be given a position for every line of a large source.
class TerminalProgress {
 public:
  using Sink = std::function<void(std::string_view)>;

  /// `sink` receives the bytes to write to the terminal.
  explicit TerminalProgress(Sink sink, int width = 40);

  void SetMaximum(std::int64_t maximum);
  void SetPosition(std::int64_t position) {
    if (position >= next_redraw_ || position < position_) Redraw(position);
  }
  /// Ends the bar's line, if one was drawn.
  void Finish();

 private:
  void Redraw(std::int64_t position);
  std::int64_t FirstPositionShowing(std::int64_t units, std::int64_t scale) const;

  Sink sink_;
  int width_;
  std::int64_t maximum_ = 0;
  std::int64_t position_ = 0;
  std::int64_t next_redraw_ = 0;
  bool drawn_ = false;
  std::string line_;
};

}  // namespace qarvel::cli
