// The scan of one window of the source: every line that holds an item tag,
// found on every core. Whether a line holds a tag is a fact of that line
// alone (no code page can take a tag's "<" for the second byte of a
// character), so the window is cut into stretches of whole lines and each
// stretch is searched on a thread of its own; what they find is joined in
// order. A line longer than a window is carried from window to window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "split/line_scan.h"
#include "split/task_pool.h"

namespace qarvel {

/// A source line that holds an item tag.
struct TagLine {
  std::int64_t line = 0;              ///< its index, from 0
  std::uint64_t begin = 0;            ///< the offset of its first byte
  std::uint64_t end = 0;              ///< the offset after its line end
  std::int64_t lone_ends_before = 0;  ///< lone CRs and LFs in the text before `begin`
  bool opens = false;                 ///< it holds kItemStartTag
  bool closes = false;                ///< it holds kItemEndTag
  bool lone_end = false;              ///< its own line end is a lone CR or LF
  bool operator==(const TagLine&) const = default;
};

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

/// Scans windows one after another. Used on one thread; it shares each
/// window out over the pool.
class WindowScanner {
 public:
  /// Each window is cut into at most `stretches` stretches of whole lines.
  explicit WindowScanner(std::size_t stretches) : stretches_(std::max<std::size_t>(stretches, 1)) {}

  /// Scans `window`, the one after those scanned so far, and moves `state`
  /// past it (after the window that ends the text, `state.lines` is the
  /// text's line count). The tag lines that end in it are in TagLines(0)
  /// to TagLines(Stretches() - 1) until the next call, in order.
  void Scan(const Window& window, ScanState& state, TaskPool& pool);
  std::size_t Stretches() const { return used_; }
  std::span<const TagLine> TagLines(std::size_t stretch) const { return found_[stretch].lines; }

 private:
  // What one stretch gives, on a cache line of its own: each is filled by
  // another thread.
  struct alignas(64) Found {
    std::vector<TagLine> lines;  // kept, with its memory, from window to window
    LineEndCounts counts;
  };

  const std::size_t stretches_;
  std::vector<Found> found_;
  std::size_t used_ = 0;
};

}  // namespace qarvel
