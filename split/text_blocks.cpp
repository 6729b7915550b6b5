/*
 * ReadBlocks fills one reusable buffer, asks BlockCut where the bytes may end, hands that much to
 * the taker and slides the uncut rest to the buffer's front to begin the next block.
 */
#include "split/text_blocks.h"

#include <algorithm>
#include <cstring>

#include "split/line_scan.h"

namespace qarvel {

std::size_t BlockCut(std::string_view bytes, bool ends_text) {
  if (ends_text) return bytes.size();
  // A CR at the very end waits for the byte after it.
  const std::size_t end = bytes.size() - (bytes.ends_with('\r') ? 1 : 0);
  const char* const last = FindLastLineEnd(bytes.data(), bytes.data() + end);
  if (last != nullptr) return static_cast<std::size_t>(last - bytes.data()) + 1;
  // For example, ten bytes without a line end are cut at 4, leaving six to wait for the next read.
  return bytes.size() > kHeldBack ? bytes.size() - kHeldBack : 0;
}

void ReadBlocks(const TextStore& store, std::uint64_t from, std::uint64_t to, ByteBuffer& buffer,
                const std::function<bool(std::string_view, std::uint64_t)>& take,
                std::size_t block) {
  // With a block of kHeldBack bytes, six held bytes would leave no room to read and the loop would
  // never advance.
  block = std::max(block, kHeldBack + 1);
  if (from >= to) return;
  const auto most = static_cast<std::size_t>(std::min<std::uint64_t>(block, to - from));
  if (buffer.size() < most) buffer.Resize(most);
  char* const bytes = buffer.data();
  std::size_t held = 0;  // the bytes after the last cut, at the buffer's start
  for (std::uint64_t at = from; at < to;) {
    const auto fresh =
        static_cast<std::size_t>(std::min<std::uint64_t>(most - held, to - at - held));
    store.Read(at + held, fresh, bytes + held);
    const std::size_t size = held + fresh;
    // Only the block that reaches `to` is cut whole.
    const std::size_t cut = BlockCut(std::string_view(bytes, size), at + size == to);
    if (!take(std::string_view(bytes, cut), at)) return;
    held = size - cut;
    std::memmove(bytes, bytes + cut, held);
    at += cut;
  }
}

}  // namespace qarvel
