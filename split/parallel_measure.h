// The line count of a source, read through its store: the text is cut into
// one stretch per thread, each stretch is read a block at a time into memory
// of its thread's own and measured there, and the measures are joined (a CR
// LF that a cut tears apart is still one line end).
#pragma once

#include <cstddef>

#include "split/line_scan.h"
#include "split/text_store.h"

namespace qarvel {

/// Bytes a thread reads at a time.
inline constexpr std::size_t kMeasureBlock = std::size_t{256} << 10;

/// MeasureText of all of the store's bytes, measured on up to `threads`
/// threads (the calling thread among them), reading `block` bytes at a time:
/// exactly the same result for every number of threads and every block size.
/// Throws the store's read failures.
TextMeasure MeasureStore(const TextStore& store, unsigned threads,
                         std::size_t block = kMeasureBlock);

/// As above, on as many threads as the machine has cores, for a store large
/// enough to gain from them; on the calling thread alone otherwise.
TextMeasure MeasureStoreOnAllCores(const TextStore& store);

}  // namespace qarvel
