/*
 * Reads the monotonic clock as whole milliseconds, dropping leftover nanoseconds.
 */
#include <time.h>

#include "gui/queue_look.h"

namespace qarvel {

std::int64_t SteadyMilliseconds() {
  timespec now = {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace qarvel
