/*
 * Counts the processors in the process affinity mask, and falls back to the system's processor
 * count when the mask is unavailable or empty.
 */
#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "split/processors.h"

namespace qarvel {

unsigned UsableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process)));
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  return std::max<unsigned>(1, info.dwNumberOfProcessors);
}

}  // namespace qarvel
