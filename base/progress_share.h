// The share of a progress display that a position fills: the one rule of the
// window's bar and the terminal's, which both draw again only when a position
// would show another unit.
#pragma once

#include <cstdint>

namespace qarvel {

/// The smallest position p of 0..`maximum` whose share of `scale` units,
/// p * `scale` / `maximum` rounded down, is at least `units` (0 <= `units`,
/// 0 < `scale`, 0 <= `maximum`); the largest std::int64_t when `units`
/// exceeds `scale`, which no position shows. Exact for any such values.
std::int64_t FirstPositionShowing(std::int64_t units, std::int64_t scale, std::int64_t maximum);

}  // namespace qarvel
