// Reading a text a block at a time, with the one rule for where a block may
// end. Every pass over the source goes by it: the line count, the windows the
// scan searches, and the part files and left-out lines whose bytes are no
// longer in a window. A block never ends inside a CR LF, so whoever reads one
// may take its line ends as they stand; and a block ends inside a line only
// when it holds no line end at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "split/machine.h"
#include "split/text_store.h"

namespace qarvel {

/// The bytes that ReadBlocks reads at a time: large enough that a system
/// call costs little beside them, small enough to stay in the processor's
/// cache while they are worked on.
inline constexpr std::size_t kBlockSize = std::size_t{256} << 10;

/// Bytes kept back at the end of a block that holds no whole line end: as
/// many as an item tag has after its first, so that a tag that starts before
/// the cut lies whole in the bytes read (the window scan looks at them).
inline constexpr std::size_t kHeldBack = 6;

/// Where a block cut from a longer text ends, counted from its first byte:
/// after its last whole line end, or, when it holds none, kHeldBack bytes
/// before its end (0 for a block of no more bytes than that). A CR that is
/// the block's last byte is no whole line end: an LF may follow it. When
/// `ends_text`, the text ends with the block, and the block is all of it.
/// The bytes after the cut start the next block.
std::size_t BlockCut(std::string_view bytes, bool ends_text);

/// Hands bytes [from, to) of `store`, in order, to `take` a block at a time:
/// blocks of at most `block` bytes (at least kHeldBack + 1), each ending
/// where BlockCut says (the last one at `to`), with the offset of their first
/// byte. Stops early when `take` returns false. `buffer` holds the bytes; it
/// is kept by the caller so that its memory serves many calls. Throws the
/// store's read failures.
void ReadBlocks(const TextStore& store, std::uint64_t from, std::uint64_t to, ByteBuffer& buffer,
                const std::function<bool(std::string_view block, std::uint64_t offset)>& take,
                std::size_t block = kBlockSize);

}  // namespace qarvel
