#include "split/window_scan.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace qarvel {

namespace {

// Below this, a stretch costs a thread more than it saves.
constexpr std::size_t kSmallestStretch = std::size_t{64} << 10;

constexpr std::size_t kTail = kItemTagTail.size();

// A tag line holds at least a tag and a line end.
constexpr std::size_t kSmallestTagLine = kItemStartTag.size() + 1;

// The first line start at or after `p` (0 < p < window.size), or the window's
// size when no line starts there.
std::size_t LineStartFrom(const Window& window, std::size_t p) {
  const char* const bytes = window.bytes;
  if (bytes[p - 1] == '\n' || (bytes[p - 1] == '\r' && bytes[p] != '\n')) return p;
  const char* const end = bytes + window.size;
  const char* const line_end = FindLineEnd(bytes + p, end);
  return line_end == end ? window.size
                         : static_cast<std::size_t>(SkipLineEnd(line_end, end) - bytes);
}

// The tags of a line so far.
struct Tags {
  bool opens = false;
  bool closes = false;
};

// One stretch of a window: [from, to), whole lines but for a line that goes
// on from the window before (first stretch) or into the next (last stretch).
class StretchScan {
 public:
  StretchScan(const Window& window, bool first, bool last, const ScanState& state)
      : window_(window),
        bytes_(window.bytes),
        goes_on_(last && !window.ends_text && window.size > 0 &&
                 !IsLineEnd(window.bytes[window.size - 1])),
        ends_text_(last && window.ends_text),
        starts_inside_(first && state.inside_line) {}

  // Scans [from, to) into `found`, room for `room` records, and gives how
  // many it recorded; `lines` and `lone` get the line ends passed.
  // `carried`: the line the window starts inside, for the first stretch;
  // `carry` gets the line that goes on into the next window, for the last.
  std::size_t Run(std::size_t from, std::size_t to, const ScanState& carried, ScanState& carry,
                  TagLine* found, std::size_t room, std::int64_t& lines, std::int64_t& lone);

 private:
  // The tag that the tail at `q` ends, if it starts inside the window.
  Tags TagEndingAt(std::ptrdiff_t q) const;

  const Window& window_;
  const char* const bytes_;
  const bool goes_on_;        // the window ends inside a line
  const bool ends_text_;      // the text ends with the stretch
  const bool starts_inside_;  // the stretch starts inside a line
};

Tags StretchScan::TagEndingAt(std::ptrdiff_t q) const {
  // Before the window lies a line end, unless it starts inside a line: then
  // the two bytes before it are there to be read.
  const auto byte = [&](std::ptrdiff_t i) { return i >= 0 || starts_inside_ ? bytes_[i] : '\n'; };
  if (byte(q - 1) == '<') return {q - 1 >= 0, false};
  if (byte(q - 1) == '/' && byte(q - 2) == '<') return {false, q - 2 >= 0};
  return {};
}

std::size_t StretchScan::Run(std::size_t from, std::size_t to, const ScanState& carried,
                             ScanState& carry, TagLine* found, std::size_t room,
                             std::int64_t& lines, std::int64_t& lone) {
  TagScan scan;
  scan.window = bytes_;
  scan.out = found;
  scan.line_begin = static_cast<std::int64_t>(from);
  if (starts_inside_) {
    scan.line_begin = -1;  // the line began in a window before
    scan.opens = carried.opens;
    scan.closes = carried.closes;
  }
  ScanTagLines(bytes_ + from, bytes_ + to, scan);
  // The room is what a stretch of this many bytes can need at most.
  assert(scan.count <= room);
  (void)room;
  lines = scan.lines;
  lone = scan.lone;
  const bool unended = scan.line_begin < static_cast<std::int64_t>(to);
  if (unended && ends_text_ && (scan.opens || scan.closes)) {
    // The text's last line, which has no line end: it ends with the text.
    TagLine& line = found[scan.count++];
    line.begin =
        scan.line_begin < 0 ? TagLine::kBeganBefore : static_cast<std::uint32_t>(scan.line_begin);
    line.end = static_cast<std::uint32_t>(to);
    line.line = scan.lines;
    line.lone_before = scan.lone;
    line.opens = scan.opens;
    line.closes = scan.closes;
    line.lone_end = false;
  }
  if (!goes_on_) return scan.count;
  // The window's last line goes on into the next one. A tag may lie across
  // the cut: its "<" here, the rest in the bytes after the window.
  Tags tags{scan.opens, scan.closes};
  for (std::size_t q = to >= kTail ? to - kTail + 1 : 0;
       q <= to + 1 && q + kTail <= window_.readable; ++q) {
    if (std::memcmp(bytes_ + q, kItemTagTail.data(), kTail) != 0) continue;
    const Tags tag = TagEndingAt(static_cast<std::ptrdiff_t>(q));
    // Only a tag whose "<" lies before the cut.
    tags.opens = tags.opens || (tag.opens && q <= to);
    tags.closes = tags.closes || tag.closes;
  }
  carry.inside_line = true;
  carry.line_begin = scan.line_begin < 0
                         ? carried.line_begin
                         : window_.offset + static_cast<std::uint64_t>(scan.line_begin);
  carry.opens = tags.opens;
  carry.closes = tags.closes;
  return scan.count;
}

}  // namespace

WindowScanner::WindowScanner(std::size_t stretches, std::size_t window_size)
    : stretches_(std::max<std::size_t>(stretches, 1)),
      found_(stretches_),
      records_(std::make_unique_for_overwrite<TagLine[]>(
          std::min(window_size, kWindowMost) / kSmallestTagLine + 2 * stretches_)) {}

void WindowScanner::Scan(const Window& window, ScanState& state, RunThreads& threads) {
  assert(window.size <= kWindowMost);
  const std::size_t wanted = std::clamp<std::size_t>(window.size / kSmallestStretch, 1, stretches_);
  // Stretch k starts at the first line start at or after k / wanted of the
  // window; stretches that no line starts in are empty.
  std::vector<std::size_t> starts(wanted + 1, window.size);
  starts[0] = 0;
  for (std::size_t k = 1; k < wanted; ++k) {
    const std::size_t from = std::max(starts[k - 1], window.size / wanted * k);
    starts[k] = from >= window.size ? window.size : LineStartFrom(window, from);
  }
  used_ = wanted;
  // Each stretch's records go to room of their own, as many as its bytes
  // can hold.
  std::size_t first = 0;
  for (std::size_t k = 0; k < used_; ++k) {
    found_[k].first = first;
    first += (starts[k + 1] - starts[k]) / kSmallestTagLine + 2;
  }
  // The window's last line lies in the last stretch that any line starts in.
  std::size_t last = 0;
  for (std::size_t k = 0; k < used_; ++k)
    if (starts[k] < starts[k + 1]) last = k;
  ScanState carry;
  threads.ParallelFor(used_, [&](std::size_t k, unsigned) {
    Found& found = found_[k];
    const std::size_t room = (starts[k + 1] - starts[k]) / kSmallestTagLine + 2;
    StretchScan scan(window, k == 0, k == last, state);
    found.count = scan.Run(starts[k], starts[k + 1], state, carry, Records() + found.first, room,
                           found.lines, found.lone);
  });

  // Each stretch counts from the lines and lone line ends before it.
  std::int64_t lines = state.lines;
  std::int64_t lone_ends = state.lone_ends;
  for (std::size_t k = 0; k < used_; ++k) {
    found_[k].base = {window.offset, state.line_begin, lines, lone_ends};
    lines += found_[k].lines;
    lone_ends += found_[k].lone;
  }
  // A last line without a line end is a line too.
  const bool last_line_open =
      window.ends_text && window.size > 0 && !IsLineEnd(window.bytes[window.size - 1]);
  state.lines = lines + (last_line_open ? 1 : 0);
  state.lone_ends = lone_ends;
  state.inside_line = carry.inside_line;
  state.line_begin = carry.line_begin;
  state.opens = carry.opens;
  state.closes = carry.closes;
}

}  // namespace qarvel
