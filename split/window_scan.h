// The reading and the scan of one window of the source: every line that
// holds an item tag, found on every core. Whether a line holds a tag is a
// fact of that line alone (no code page can take a tag's "<" for the second
// byte of a character), so the window is cut into shares, one a thread, each
// read a chunk at a time and searched as it comes in, line by whole line;
// what they find is joined in order. A line longer than a window is carried
// from window to window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "split/line_scan.h"
#include "split/run_threads.h"

namespace qarvel {

/// A tag line where it lies in the text.
struct TagLineAt {
  std::int64_t line = 0;              ///< its index, from 0
  std::uint64_t begin = 0;            ///< the offset of its first byte
  std::uint64_t end = 0;              ///< the offset after its line end
  std::int64_t lone_ends_before = 0;  ///< lone CRs and LFs in the text before `begin`
  bool opens = false;
  bool closes = false;
  bool lone_end = false;
  bool operator==(const TagLineAt&) const = default;
};

/// Where the tag lines of one stretch count from.
struct StretchBase {
  std::uint64_t window_offset = 0;  ///< the window's place in the text
  std::uint64_t began_before = 0;   ///< where the line the window starts inside of began
  std::int64_t first_line = 0;      ///< lines before the stretch
  std::int64_t lone_before = 0;     ///< lone CRs and LFs before the stretch

  TagLineAt At(const TagLine& line) const {
    TagLineAt at;
    at.line = first_line + line.line;
    at.begin = line.begin == TagLine::kBeganBefore ? began_before : window_offset + line.begin;
    at.end = window_offset + line.end;
    at.lone_ends_before = lone_before + line.lone_before;
    at.opens = line.opens != 0;
    at.closes = line.closes != 0;
    at.lone_end = line.lone_end != 0;
    return at;
  }
};

/// The most bytes a window may hold: its records count from its start in 32
/// bits.
inline constexpr std::size_t kWindowMost = std::size_t{1} << 30;

/// What the scan of one window hands on to the next.
struct ScanState {
  std::int64_t lines = 0;      ///< line ends before the window
  std::int64_t lone_ends = 0;  ///< lone CRs and LFs before the window
  /// The window starts inside a line that began before it: where that line
  /// began and which tags it holds so far.
  bool inside_line = false;
  std::uint64_t line_begin = 0;
  bool opens = false;
  bool closes = false;
};

/// A window of the text in memory: bytes [offset, offset + size) at `bytes`.
/// Its end is where BlockCut puts it. When it ends inside a line (a window
/// that holds no whole line end), the kHeldBack bytes after it are readable
/// too, and when it starts inside one, the two bytes before it: a tag that
/// lies across the cut is found in the window where its "<" lies.
struct Window {
  const char* bytes = nullptr;
  std::uint64_t offset = 0;
  std::size_t size = 0;
  std::size_t readable = 0;  ///< bytes from `bytes` that may be read, at least `size`
  bool ends_text = false;    ///< the text ends with the window
};

/// Fills bytes [from, to) of the window being scanned, from its source.
using WindowFill = std::function<void(std::size_t from, std::size_t to)>;

/// How a window is shared out over the threads.
struct WindowShares {
  /// Stretches hold at least this many bytes: below it, a stretch costs a
  /// thread more than it saves.
  std::size_t smallest = std::size_t{64} << 10;
  /// Each stretch is read this many bytes at a time and searched while they
  /// are still in the processor's cache.
  std::size_t chunk = std::size_t{256} << 10;
};

/// Reads and scans windows one after another. Used on one thread; it shares
/// each window out over the run's threads.
class WindowScanner {
 public:
  /// Windows of at most `window_size` bytes, each cut into at most
  /// `stretches` stretches. The room for their records is taken here, once:
  /// a tag line holds at least seven bytes (a tag and a line end), so a
  /// window's records never need more.
  WindowScanner(std::size_t stretches, std::size_t window_size, WindowShares shares = {});

  /// Scans `window`, the one after those scanned so far, whose `readable`
  /// bytes `fill` puts in place here, a chunk at a time on every thread (or
  /// which are in place already, when `fill` is empty), and sets its `size`
  /// (BlockCut). Moves `state` past it: after the window that ends the text,
  /// `state.lines` is the text's line count. The tag lines that end in it
  /// are in TagLines(0) to TagLines(Stretches() - 1) until the next call, in
  /// order, each stretch's counted from its Base(). Rethrows what `fill`
  /// throws.
  void Scan(Window& window, ScanState& state, RunThreads& threads, const WindowFill& fill = {});
  std::size_t Stretches() const { return used_; }
  std::span<const TagLine> TagLines(std::size_t stretch) const {
    return {Records() + found_[stretch].first, found_[stretch].scan.count};
  }
  const StretchBase& Base(std::size_t stretch) const { return found_[stretch].base; }

 private:
  // One stretch, on a cache line of its own: each is filled by another
  // thread. It covers [begin, next stretch's begin): whole lines, but for a
  // line that goes on from the window before (first stretch) or into the
  // next (last stretch).
  struct alignas(64) Found {
    std::size_t first = 0;  // its records' place among all
    std::size_t begin = 0;
    bool begun = false;  // `begin` is known and the scan stands at `scanned_to`
    std::size_t scanned_to = 0;
    TagScan scan;
    StretchBase base;
  };
  void ReadAndScan(std::size_t k, const Window& window, const ScanState& state,
                   std::size_t share_begin, std::size_t share_end, const WindowFill& fill);
  TagLine* Records() { return records_.get(); }
  const TagLine* Records() const { return records_.get(); }

  const std::size_t stretches_;
  const WindowShares shares_;
  std::vector<Found> found_;
  std::size_t used_ = 0;
  // The room for one window's records, taken from the heap without being
  // touched: only the pages that records fill ever cost memory.
  std::unique_ptr<TagLine[]> records_;
};

}  // namespace qarvel
