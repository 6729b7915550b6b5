#include "split/window_scan.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "split/text_blocks.h"

namespace qarvel {

namespace {

constexpr std::size_t kTail = kItemTagTail.size();

// A tag line holds at least a tag and a line end.
constexpr std::size_t kSmallestTagLine = kItemStartTag.size() + 1;

// Records a stretch may hold beyond one for every kSmallestTagLine of its
// share's bytes: the line the window starts inside of (of any length), the
// line that goes on past the share's end, and the text's last line, which
// has no line end.
constexpr std::size_t kExtraRecords = 4;

// The records a share of `bytes` bytes may need.
std::size_t RecordRoom(std::size_t bytes) { return bytes / kSmallestTagLine + kExtraRecords; }

// Where the stretch of the share that starts at `from` (> 0) begins: after
// the first line end at or after from + 1, so that the share's own bytes
// tell it, and the two bytes before a tag at the stretch's start, which the
// search looks at, are the share's too. `end` when no line end comes
// before it.
std::size_t StretchBegin(const char* bytes, std::size_t from, std::size_t end) {
  if (from + 1 >= end) return end;
  const char* const line_end = FindLineEnd(bytes + from + 1, bytes + end);
  return static_cast<std::size_t>(SkipLineEnd(line_end, bytes + end) - bytes);
}

// The tags of a line so far.
struct Tags {
  bool opens = false;
  bool closes = false;
};

// The tag that the tail at `q` ends, if it starts inside the window. Before
// the window lies a line end, unless it starts inside a line: then the two
// bytes before it are there to be read.
Tags TagEndingAt(const char* bytes, std::ptrdiff_t q, bool starts_inside) {
  const auto byte = [&](std::ptrdiff_t i) { return i >= 0 || starts_inside ? bytes[i] : '\n'; };
  if (byte(q - 1) == '<') return {q - 1 >= 0, false};
  if (byte(q - 1) == '/' && byte(q - 2) == '<') return {false, q - 2 >= 0};
  return {};
}

}  // namespace

WindowScanner::WindowScanner(std::size_t stretches, std::size_t window_size, WindowShares shares)
    : stretches_(std::max<std::size_t>(stretches, 1)),
      shares_{std::max<std::size_t>(shares.smallest, 1), std::max<std::size_t>(shares.chunk, 1)},
      found_(stretches_),
      records_(std::make_unique_for_overwrite<TagLine[]>(
          std::min(window_size, kWindowMost) / kSmallestTagLine + kExtraRecords * stretches_)) {}

// Reads share [from, to) a chunk at a time, and searches each chunk while it
// is in the cache: from where the stretch begins (found in the share's own
// bytes: the bytes of the shares beside it may not be there yet) up to the
// last whole line end read, so that every line searched is whole and no tag
// lies across the end of what was searched. The rest of the stretch is
// searched once all shares are in (Scan).
void WindowScanner::ReadAndScan(std::size_t k, const Window& window, const ScanState& state,
                                std::size_t from, std::size_t to, const WindowFill& fill) {
  const char* const bytes = window.bytes;
  Found& found = found_[k];
  found.begun = false;
  found.scan = TagScan();
  found.scan.window = bytes;
  found.scan.out = Records() + found.first;
  if (k == 0) {
    // The first stretch begins with the window.
    found.begin = found.scanned_to = 0;
    found.begun = true;
    if (state.inside_line) {
      found.scan.line_begin = -1;  // the line began in a window before
      found.scan.opens = state.opens;
      found.scan.closes = state.closes;
    }
  }
  std::size_t sought = from + 1;  // no line end lies in [from + 1, sought)
  std::size_t searched = from;    // nor in [scanned_to, searched)
  for (std::size_t at = from; at < to;) {
    const std::size_t read_to = std::min(to, at + shares_.chunk);
    if (fill) fill(at, read_to);
    at = read_to;
    // A CR that ends what is read may be the first byte of a CR LF.
    const std::size_t whole = at - (bytes[at - 1] == '\r' ? 1 : 0);
    if (!found.begun) {
      // The first line end at or after from + 1 in what is read.
      if (sought >= whole) continue;
      const char* const line_end = FindLineEnd(bytes + sought, bytes + whole);
      sought = static_cast<std::size_t>(line_end - bytes);
      if (sought == whole) continue;
      found.begin = static_cast<std::size_t>(SkipLineEnd(line_end, bytes + at) - bytes);
      found.begun = true;
      found.scan.line_begin = static_cast<std::int64_t>(found.begin);
      found.scanned_to = searched = found.begin;
    }
    if (whole <= searched) continue;
    const char* const last = FindLastLineEnd(bytes + searched, bytes + whole);
    searched = whole;
    if (last == nullptr) continue;
    const auto cut = static_cast<std::size_t>(last - bytes) + 1;
    ScanTagLines(bytes + found.scanned_to, bytes + cut, found.scan);
    found.scanned_to = cut;
  }
}

void WindowScanner::Scan(Window& window, ScanState& state, RunThreads& threads,
                         const WindowFill& fill) {
  assert(window.readable <= kWindowMost);
  const char* const bytes = window.bytes;
  const std::size_t readable = window.readable;
  used_ = std::clamp<std::size_t>(readable / shares_.smallest, 1, stretches_);
  // Share k is bytes [share(k), share(k + 1)); each stretch's records go to
  // room of their own, as many as its share's bytes can need.
  const auto share = [&](std::size_t k) { return k == used_ ? readable : readable / used_ * k; };
  std::size_t first = 0;
  for (std::size_t k = 0; k < used_; ++k) {
    found_[k].first = first;
    first += RecordRoom(share(k + 1) - share(k));
  }
  threads.ParallelFor(used_, [&](std::size_t k, unsigned) {
    ReadAndScan(k, window, state, share(k), share(k + 1), fill);
  });
  window.size = BlockCut(std::string_view(bytes, readable), window.ends_text);

  // Where each stretch begins, now that all bytes are there; none goes past
  // the window's end.
  const std::size_t size = window.size;
  for (std::size_t k = 1; k < used_; ++k) {
    Found& found = found_[k];
    if (found.begun) continue;
    found.begin = std::min(StretchBegin(bytes, share(k), readable), size);
    found.scan.line_begin = static_cast<std::int64_t>(found.begin);
    found.scanned_to = found.begin;
  }
  const auto end = [&](std::size_t k) { return k + 1 == used_ ? size : found_[k + 1].begin; };
  // The window's last line lies in the last stretch that any line begins in.
  std::size_t last = 0;
  std::size_t left = 0;
  for (std::size_t k = 0; k < used_; ++k) {
    if (found_[k].begin < end(k)) last = k;
    left += end(k) - found_[k].scanned_to;
  }
  const bool goes_on = !window.ends_text && size > 0 && !IsLineEnd(bytes[size - 1]);
  ScanState carry;
  // What is left of each stretch: mostly the line across its share's end.
  const auto finish = [&](std::size_t k, unsigned) {
    Found& found = found_[k];
    TagScan& scan = found.scan;
    const std::size_t to = end(k);
    if (found.scanned_to < to) ScanTagLines(bytes + found.scanned_to, bytes + to, scan);
    found.scanned_to = to;
    const bool unended = scan.line_begin < static_cast<std::int64_t>(to);
    if (k == last && window.ends_text && unended && (scan.opens || scan.closes)) {
      // The text's last line, which has no line end: it ends with the text.
      TagLine& line = scan.out[scan.count++];
      line.begin =
          scan.line_begin < 0 ? TagLine::kBeganBefore : static_cast<std::uint32_t>(scan.line_begin);
      line.end = static_cast<std::uint32_t>(to);
      line.line = scan.lines;
      line.lone_before = scan.lone;
      line.opens = scan.opens;
      line.closes = scan.closes;
      line.lone_end = false;
    }
    assert(scan.count <= RecordRoom(share(k + 1) - share(k)));
    if (k != last || !goes_on) return;
    // The window's last line goes on into the next one. A tag may lie across
    // the cut: its "<" here, the rest in the bytes after the window.
    const bool starts_inside = k == 0 && state.inside_line;
    Tags tags{scan.opens, scan.closes};
    for (std::size_t q = to >= kTail ? to - kTail + 1 : 0; q <= to + 1 && q + kTail <= readable;
         ++q) {
      if (std::memcmp(bytes + q, kItemTagTail.data(), kTail) != 0) continue;
      const Tags tag = TagEndingAt(bytes, static_cast<std::ptrdiff_t>(q), starts_inside);
      // Only a tag whose "<" lies before the cut.
      tags.opens = tags.opens || (tag.opens && q <= to);
      tags.closes = tags.closes || tag.closes;
    }
    carry.inside_line = true;
    carry.line_begin = scan.line_begin < 0
                           ? state.line_begin
                           : window.offset + static_cast<std::uint64_t>(scan.line_begin);
    carry.opens = tags.opens;
    carry.closes = tags.closes;
  };
  // Much left (long lines across the shares' ends): the stretches are
  // finished on every thread too.
  if (left >= shares_.smallest) {
    threads.ParallelFor(used_, finish);
  } else {
    for (std::size_t k = 0; k < used_; ++k) finish(k, 0);
  }

  // Each stretch counts from the lines and lone line ends before it.
  std::int64_t lines = state.lines;
  std::int64_t lone_ends = state.lone_ends;
  for (std::size_t k = 0; k < used_; ++k) {
    found_[k].base = {window.offset, state.line_begin, lines, lone_ends};
    lines += found_[k].scan.lines;
    lone_ends += found_[k].scan.lone;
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
