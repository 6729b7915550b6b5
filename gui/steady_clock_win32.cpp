#include <windows.h>

#include "gui/queue_look.h"

namespace qarvel {

// Ticks of 10 to 16 ms: ample for a look every 100 ms.
std::int64_t SteadyMilliseconds() { return static_cast<std::int64_t>(::GetTickCount64()); }

}  // namespace qarvel
