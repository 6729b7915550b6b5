/*
 * Rounds units times maximum over scale up, in 128 bits so that the product cannot overflow; for
 * example 1 of 3 over 10 gives 4.
 */
#include "base/progress_share.h"

#include <limits>

namespace qarvel {

std::int64_t FirstPositionShowing(std::int64_t units, std::int64_t scale, std::int64_t maximum) {
  if (units > scale) return std::numeric_limits<std::int64_t>::max();
  const unsigned __int128 product = static_cast<unsigned __int128>(units) * maximum;
  return static_cast<std::int64_t>((product + scale - 1) / scale);
}

}  // namespace qarvel
