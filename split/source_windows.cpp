/*
 * Keeps a ring of window buffers over the source. Reserve takes the slot after the newest one,
 * waiting under the run's lock until no part file holds it. Read fills that slot while the scanner
 * works through it, and Publish makes the window visible and moves the next offset past it.
 * AppendHeld turns a stretch of lines into pieces of consecutive windows and records them in a
 * Held. Hold counts those windows once each, and Release lets them go and wakes the waiting
 * Reserve. ReadBytes serves bytes from the windows, or from the store for any gap.
 */
#include "split/source_windows.h"

#include <algorithm>
#include <utility>

#include "split/text_blocks.h"

namespace qarvel {

SourceWindows::SourceWindows(const TextStore& store, RunThreads& threads, std::uint64_t text_size,
                             std::size_t window_size, std::size_t count, std::size_t read_block)
    : store_(store),
      threads_(threads),
      text_size_(text_size),
      window_size_(std::clamp(window_size, kHeldBack + 1, kWindowMost)),
      read_block_(read_block != 0 ? read_block : kBlockSize),
      slots_(std::max<std::size_t>(count, 2)),
      newest_(slots_.size() - 1) {}

void SourceWindows::Release(RunThreads::Lock& lock, const Held& held) {
  bool released = false;
  for (std::size_t k = 0; k < held.count; ++k)
    released |= --slots_[(held.first + k) % slots_.size()].holds == 0;
  // Only a hold that reaches zero can free a slot for Reserve, so waiters are woken only then.
  if (released) threads_.Changed(lock);
}

std::size_t SourceWindows::Reserve() {
  const std::size_t slot = (newest_ + 1) % slots_.size();
  Slot& next = slots_[slot];
  {
    RunThreads::Lock lock(threads_.Mutex());
    threads_.WaitUntil(lock, [&] { return next.holds == 0; });
  }
  // The cleared window makes Holding skip this slot until Publish, since its buffer is about to be
  // overwritten.
  next.window = {};
  newest_ = slot;
  return slot;
}

Window SourceWindows::Read(std::size_t slot, std::uint64_t offset, ScanState& state,
                           WindowScanner& scanner) {
  Slot& next = slots_[slot];
  // The last window is shorter: with 10000 text bytes, 4096-byte windows and offset 8192, size is
  // 1808.
  const auto size =
      static_cast<std::size_t>(std::min<std::uint64_t>(window_size_, text_size_ - offset));
  // The buffer grows once to a full window plus look-behind, so later, shorter windows reuse it.
  if (next.buffer.size() < kLookBehind + size) next.buffer.Resize(kLookBehind + window_size_);
  char* const bytes = next.buffer.data() + kLookBehind;
  // A window that starts inside a line needs the bytes before it to tell a
  // tag that lies across its start.
  if (state.inside_line) {
    // At offset 0 nothing lies behind; otherwise at most kLookBehind bytes are read just before
    // the window.
    const auto behind = static_cast<std::size_t>(std::min<std::uint64_t>(kLookBehind, offset));
    store_.Read(offset - behind, behind, bytes - behind);
  }
  Window window;
  window.ends_text = offset + size == text_size_;
  window.bytes = bytes;
  window.offset = offset;
  window.readable = size;
  // The scanner asks for the window's bytes by ranges relative to its start, and each range is
  // read into the same place in the buffer.
  scanner.Scan(window, state, threads_, [&](std::size_t from, std::size_t to) {
    store_.Read(offset + from, to - from, bytes + from);
  });
  // The check comes after every range is read, so a change made during the read fails this window.
  store_.CheckIntact();
  return window;
}

void SourceWindows::Publish(std::size_t slot, const Window& window, std::int64_t lone_before) {
  slots_[slot].window = window;
  slots_[slot].lone_before = lone_before;
  next_offset_ = window.offset + window.size;
}

std::size_t SourceWindows::Holding(std::uint64_t offset) const {
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    const Window& window = slots_[k].window;
    if (window.bytes != nullptr && offset >= window.offset && offset < window.offset + window.size)
      return k;
  }
  // slots_.size() stands for "no window holds this byte".
  return slots_.size();
}

bool SourceWindows::AppendHeld(const LineStretch& lines, LineList& list, Held& held) {
  // The windows side by side that hold the lines, oldest first: the lines
  // may lie across the edge between two.
  std::size_t parts[16];
  std::size_t count = 0;
  for (std::uint64_t at = lines.begin; at < lines.end;) {
    const std::size_t found = Holding(at);
    // A gap or more than 16 windows returns false before any piece is appended, so the list is
    // untouched.
    if (found == slots_.size() || count == std::size(parts)) return false;
    parts[count++] = found;
    at = slots_[found].window.offset + slots_[found].window.size;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Slot& slot = slots_[parts[i]];
    const std::uint64_t begin = std::max(lines.begin, slot.window.offset);
    const std::uint64_t end = std::min(lines.end, slot.window.offset + slot.window.size);
    const bool last = i + 1 == count;
    // Lone line ends are known where a window starts: the lines' share of
    // them in each window follows.
    const std::int64_t lone_from = i == 0 ? lines.lone_before : slot.lone_before;
    // Lone ends are running totals, so each piece's share is a difference. With lone_before 5,
    // lone_ends 3 and a second window starting at 6, the pieces get 1 and 2.
    const std::int64_t lone_to =
        last ? lines.lone_before + lines.lone_ends : slots_[parts[i + 1]].lone_before;
    LineStretch piece;
    piece.begin = begin;
    piece.end = end;
    piece.lines = last ? lines.lines : 0;  // the list counts them once
    piece.lone_ends = lone_to - lone_from;
    piece.last_unended = last && lines.last_unended;
    list.AppendLines(std::string_view(slot.window.bytes + (begin - slot.window.offset),
                                      static_cast<std::size_t>(end - begin)),
                     piece);
  }
  // Windows are read and let go of in turn, so a part's windows follow one
  // another from the oldest it needs.
  if (count > 0) {
    if (held.count == 0) held.first = parts[0];
    // Ring distance from the first held slot: with first 3, last part 0 and 4 slots, (0 + 4 - 3) %
    // 4 + 1 = 2.
    held.count = (parts[count - 1] + slots_.size() - held.first) % slots_.size() + 1;
  }
  return true;
}

void SourceWindows::Hold(const Held& held) {
  if (held.count == 0) return;
  RunThreads::Lock lock(threads_.Mutex());
  for (std::size_t k = 0; k < held.count; ++k) ++slots_[(held.first + k) % slots_.size()].holds;
}

void SourceWindows::ReadBytes(const LineStretch& lines,
                              const std::function<void(std::string_view)>& take) {
  for (std::uint64_t at = lines.begin; at < lines.end;) {
    const std::size_t found = Holding(at);
    if (found == slots_.size()) {
      // Not in memory: read up to the first window that holds some of it.
      std::uint64_t to = lines.end;
      // Reads only up to the earliest window that starts after `at`, so the bytes held in memory
      // are not read again.
      for (const Slot& slot : slots_)
        if (slot.window.bytes != nullptr && slot.window.offset > at)
          to = std::min(to, slot.window.offset);
      ReadBlocks(
          store_, at, to, block_,
          [&](std::string_view bytes, std::uint64_t) {
            take(bytes);
            return true;
          },
          read_block_);
      at = to;
      continue;
    }
    const Window& window = slots_[found].window;
    const std::uint64_t to = std::min(lines.end, window.offset + window.size);
    take(std::string_view(window.bytes + (at - window.offset), static_cast<std::size_t>(to - at)));
    at = to;
  }
}

}  // namespace qarvel
