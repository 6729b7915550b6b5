#include "app/start_options.h"

namespace qarvel {

bool TakesOptions() { return true; }

}  // namespace qarvel
