/*
 * Draws a one-line text progress bar through a sink. It redraws only when the filled cell count or
 * the whole percent would change. Redraw computes both shares of the maximum and records the next
 * position at which either grows. It then writes the whole line after a carriage return, so the
 * line overwrites the previous drawing.
 */
#include "cli/terminal_progress.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/progress_share.h"

namespace qarvel::cli {

namespace {

// position * scale / maximum, rounded down, without overflow.
std::int64_t Share(std::int64_t position, std::int64_t scale, std::int64_t maximum) {
  // A zero or negative maximum shows as full.
  if (maximum <= 0) return scale;
  position = std::clamp<std::int64_t>(position, 0, maximum);
  // The 128-bit product stays exact even when position is near the 64-bit limit.
  return static_cast<std::int64_t>(static_cast<unsigned __int128>(position) * scale /
                                   static_cast<unsigned __int128>(maximum));
}

}  // namespace

TerminalProgress::TerminalProgress(Sink sink, int width) : sink_(std::move(sink)), width_(width) {}

void TerminalProgress::SetMaximum(std::int64_t maximum) {
  maximum_ = maximum;
  Redraw(position_);
}

// The smallest position whose share of `scale` is at least `units`.
std::int64_t TerminalProgress::FirstPositionShowing(std::int64_t units, std::int64_t scale) const {
  return qarvel::FirstPositionShowing(units, scale, maximum_);
}

void TerminalProgress::Redraw(std::int64_t position) {
  position_ = position;
  const std::int64_t cells = Share(position, width_, maximum_);
  const std::int64_t percent = Share(position, 100, maximum_);
  next_redraw_ =
      std::min(FirstPositionShowing(cells + 1, width_), FirstPositionShowing(percent + 1, 100));

  line_.assign("\r[");
  line_.append(static_cast<std::size_t>(cells), '#');
  line_.append(static_cast<std::size_t>(width_ - cells), ' ');
  line_.append("] ");
  const std::string number = std::to_string(percent);
  // Pads the percent to three characters, so 5 shows as "  5".
  line_.append(3 - std::min<std::size_t>(3, number.size()), ' ');
  line_.append(number);
  line_.append("%");
  sink_(line_);
  drawn_ = true;
}

void TerminalProgress::Finish() {
  if (drawn_) sink_("\n");
  drawn_ = false;
}

}  // namespace qarvel::cli
