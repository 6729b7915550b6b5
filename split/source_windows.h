// The windows of the source that a splitting run keeps in memory: a few
// buffers used in turn, each filled with the next window of the text, read
// once on every core. The scan searches a window where it lies, and part
// files are written from it, so the source is read once for both; a window's
// buffer takes the next window only when no part file being written still
// needs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "split/line_list.h"
#include "split/machine.h"
#include "split/run_threads.h"
#include "split/text_store.h"
#include "split/window_scan.h"

namespace qarvel {

/// Used by one thread, but for Read, and for the holds that any thread may let
/// go of.
class SourceWindows {
 public:
  /// Windows of at most `window_size` bytes (at least kHeldBack + 1) of the
  /// text, bytes [0, text_size) of `store`, in `count` buffers (at least 2);
  /// what no window holds is read `read_block` bytes at a time (0: kBlockSize).
  /// The store and the threads outlive the windows.
  SourceWindows(const TextStore& store, RunThreads& threads, std::uint64_t text_size,
                std::size_t window_size, std::size_t count, std::size_t read_block = 0);
  SourceWindows(const SourceWindows&) = delete;
  SourceWindows& operator=(const SourceWindows&) = delete;

  /// Windows side by side that some lines lie in, held so that their buffers
  /// take no other window until Release: `count` slots from `first` on, in
  /// the order the windows were read.
  struct Held {
    std::size_t first = 0;
    std::size_t count = 0;
  };

  /// Where the next window starts, and whether the whole text has been read.
  std::uint64_t NextOffset() const { return next_offset_; }
  bool AllRead() const { return next_offset_ >= text_size_; }

  /// Takes the buffer of the oldest window for the next one, once no part
  /// file being written still holds that window (waiting for it,
  /// RunThreads::WaitUntil): from now on the oldest window is no longer in
  /// memory. Gives the buffer's slot.
  std::size_t Reserve();
  /// Reads the window that starts at `offset` into `slot`'s buffer, as
  /// BlockCut ends it, and scans it with `scanner` as it comes in, on the
  /// run's threads (WindowScanner::Scan, which moves `state` past it); then
  /// checks that the source is still as it was (TextStore::CheckIntact).
  /// Safe on another thread than the others, between Reserve and Publish.
  /// Throws the store's failures.
  Window Read(std::size_t slot, std::uint64_t offset, ScanState& state, WindowScanner& scanner);
  /// The window that Read gave is in memory: the next one starts after it.
  /// `lone_before`: lone line ends before it.
  void Publish(std::size_t slot, const Window& window, std::int64_t lone_before);

  /// Appends `lines` to `list` as pieces of the windows in memory, and adds
  /// those windows to `held` (which starts with count 0); false, with
  /// nothing appended, when some of the lines are in none of them. The
  /// windows of one part file's lines are always side by side.
  bool AppendHeld(const LineStretch& lines, LineList& list, Held& held);
  /// Holds the windows of `held` (once each, however many lines of a part
  /// lie in one) until Release.
  void Hold(const Held& held);
  /// Lets go of `held`, on any thread, under the run's lock.
  void Release(RunThreads::Lock& lock, const Held& held);
  /// Hands the bytes of `lines` to `take` in order, from the windows in
  /// memory or, for what is in none of them, read from the store a block at
  /// a time: pieces that never end inside a CR LF.
  void ReadBytes(const LineStretch& lines, const std::function<void(std::string_view)>& take);

 private:
  struct Slot {
    ByteBuffer buffer;             // kLookBehind bytes, then the window
    Window window;                 // what it holds; used by the calling thread alone
    std::int64_t lone_before = 0;  // lone line ends before the window
    int holds = 0;                 // guarded by the run's lock
  };
  static constexpr std::size_t kLookBehind = 2;

  // The slot whose window holds byte `offset`, or the number of slots.
  std::size_t Holding(std::uint64_t offset) const;

  const TextStore& store_;
  RunThreads& threads_;
  const std::uint64_t text_size_;
  const std::size_t window_size_;
  const std::size_t read_block_;
  std::vector<Slot> slots_;
  std::size_t newest_ = 0;
  std::uint64_t next_offset_ = 0;
  ByteBuffer block_;  // for bytes read from the store
};

}  // namespace qarvel
