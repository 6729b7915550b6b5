// The line count of a large text on every core: the text is cut into one
// stretch per thread, never between a CR and the byte after it, each stretch
// is measured on its own thread and the measures are joined.
#pragma once

#include <string_view>

#include "split/line_scan.h"

namespace qarvel {

/// MeasureText(bytes), measured on up to `threads` threads (the calling
/// thread among them); exactly the same result for every number.
TextMeasure MeasureTextOnThreads(std::string_view bytes, unsigned threads);

/// As above, on as many threads as the machine has cores, for a text large
/// enough to gain from them; on the calling thread alone otherwise.
TextMeasure MeasureTextOnAllCores(std::string_view bytes);

}  // namespace qarvel
