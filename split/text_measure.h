// The line count of a source, read through its store on every core: the text
// is cut into one stretch per thread, each stretch read a block at a time
// (split/text_blocks.h) into memory of its thread's own and measured there,
// and the measures joined (a CR LF that a cut tears apart is still one line
// end).
#pragma once

#include <cstddef>

#include "split/line_scan.h"
#include "split/run_threads.h"
#include "split/text_blocks.h"
#include "split/text_store.h"

namespace qarvel {

/// MeasureText of all of the store's bytes, measured in up to `stretches`
/// stretches on the run's threads, reading `block` bytes at a time into
/// memory of each stretch's own: exactly the same result for every number of
/// stretches and every block size. Throws the store's read failures.
TextMeasure MeasureStore(const TextStore& store, RunThreads& threads, std::size_t stretches,
                         std::size_t block = kBlockSize);

/// As above, in one stretch per thread, for a store large enough to gain
/// from them (in one stretch otherwise), reading blocks that together take
/// no more than a few megabytes however many threads there are.
TextMeasure MeasureStoreOnAllThreads(const TextStore& store, RunThreads& threads);

}  // namespace qarvel
