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

// The rest of a line after a tag is mostly a few bytes: a plain loop finds
// its end sooner than the block scans, which pay off over longer stretches.
const char* NearLineEnd(const char* p, const char* end) {
  for (const char* const near = std::min(end, p + 64); p < near; ++p)
    if (IsLineEnd(*p)) return p;
  return FindLineEnd(p, end);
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
  StretchScan(const Window& window, bool first, bool last, const ScanState& state, TagLine* found,
              std::size_t room)
      : window_(window),
        bytes_(window.bytes),
        goes_on_(last && !window.ends_text && window.size > 0 &&
                 !IsLineEnd(window.bytes[window.size - 1])),
        starts_inside_(first && state.inside_line),
        found_(found),
        room_(room) {}

  // The tag lines recorded.
  std::size_t Found() const { return count_; }

  // Scans [from, to). `carried`: the line the window starts inside, for the
  // first stretch; `carry` gets the line that goes on into the next window,
  // for the last. Gives the line ends passed.
  LineEndCounts Run(std::size_t from, std::size_t to, const ScanState& carried, ScanState& carry);

 private:
  // The tag that the tail at `q` ends, if it starts inside the window.
  Tags TagEndingAt(std::ptrdiff_t q) const;
  // Adds the tags of the tails that lie wholly in [from, to).
  void AddTags(std::size_t from, std::size_t to, Tags& tags) const;
  // Ends the line that starts at `begin` (an offset of the text) and holds
  // `tags`, at its line end at or after `from` (an index): records it if it
  // holds a tag and moves past it. False when it has no line end in the
  // stretch: it is the window's last line.
  bool EndLine(std::uint64_t begin, Tags tags, std::size_t from, std::size_t to);

  const Window& window_;
  const char* const bytes_;
  const bool goes_on_;        // the window ends inside a line
  const bool starts_inside_;  // the stretch starts inside a line
  TagLine* const found_;
  const std::size_t room_;
  std::size_t count_ = 0;
  LineEndCounts passed_;  // line ends passed in the stretch
  std::size_t at_ = 0;    // where the scan stands
  // The window's last line, when it goes on into the next window and holds a
  // tag: where it begins and its tags.
  std::uint64_t last_begin_ = 0;
  Tags last_;
};

Tags StretchScan::TagEndingAt(std::ptrdiff_t q) const {
  // Before the window lies a line end, unless it starts inside a line: then
  // the two bytes before it are there to be read.
  const auto byte = [&](std::ptrdiff_t i) { return i >= 0 || starts_inside_ ? bytes_[i] : '\n'; };
  if (byte(q - 1) == '<') return {q - 1 >= 0, false};
  if (byte(q - 1) == '/' && byte(q - 2) == '<') return {false, q - 2 >= 0};
  return {};
}

void StretchScan::AddTags(std::size_t from, std::size_t to, Tags& tags) const {
  // Most tags end their line: nothing is left to search.
  if (to - from < kTail) return;
  const char* const end = bytes_ + to;
  for (const char* tail = FindItemTagTail(bytes_ + from, end); tail != end;
       tail = FindItemTagTail(tail + kTail, end)) {
    const Tags tag = TagEndingAt(tail - bytes_);
    tags.opens = tags.opens || tag.opens;
    tags.closes = tags.closes || tag.closes;
  }
}

bool StretchScan::EndLine(std::uint64_t begin, Tags tags, std::size_t from, std::size_t to) {
  const char* const end = bytes_ + to;
  const char* const line_end = NearLineEnd(bytes_ + from, end);
  AddTags(from, static_cast<std::size_t>(line_end - bytes_), tags);
  if (line_end == end && goes_on_) {
    last_ = tags;
    last_begin_ = begin;
    at_ = to;
    return false;
  }
  // The line ends at its line end, or at the end of the text. The record is
  // made where it is kept, field by field.
  const char* const after = SkipLineEnd(line_end, end);
  if (tags.opens || tags.closes) {
    // The room is what a stretch of this many bytes can need at most.
    assert(count_ < room_);
    TagLine& line = found_[count_++];
    line.begin = begin < window_.offset ? TagLine::kBeganBefore
                                        : static_cast<std::uint32_t>(begin - window_.offset);
    line.end = static_cast<std::uint32_t>(after - bytes_);
    line.line = static_cast<std::uint32_t>(passed_.ends());
    line.lone_before = static_cast<std::uint32_t>(passed_.lone());
    line.opens = tags.opens;
    line.closes = tags.closes;
    line.lone_end = after - line_end == 1;
  }
  if (after != line_end) {
    if (*line_end == '\r') ++passed_.cr;
    if (after[-1] == '\n') ++passed_.lf;
    if (after - line_end == 2) ++passed_.crlf;
  }
  at_ = static_cast<std::size_t>(after - bytes_);
  return true;
}

LineEndCounts StretchScan::Run(std::size_t from, std::size_t to, const ScanState& carried,
                               ScanState& carry) {
  at_ = from;
  std::size_t line_start = from;  // of the line that holds at_
  bool ended = true;              // false once the window's last line goes on
  if (starts_inside_) {
    ended = EndLine(carried.line_begin, {carried.opens, carried.closes}, from, to);
    line_start = at_;
  }
  while (ended && at_ < to) {
    const std::int64_t ends = passed_.ends();
    const char* const tail = FindItemTagTail(bytes_ + at_, bytes_ + to, passed_);
    if (passed_.ends() != ends)
      line_start = static_cast<std::size_t>(FindLineStart(bytes_ + at_, tail) - bytes_);
    if (tail == bytes_ + to) break;
    const Tags tag = TagEndingAt(tail - bytes_);
    // No tail starts inside another: the search goes on after it.
    at_ = static_cast<std::size_t>(tail - bytes_) + kTail;
    if (!tag.opens && !tag.closes) continue;
    ended = EndLine(window_.offset + line_start, tag, at_, to);
    line_start = at_;
  }
  if (!goes_on_) return passed_;
  // The window's last line goes on into the next one. A tag may lie across
  // the cut: its "<" here, the rest in the bytes after the window.
  Tags tags = ended ? Tags{} : last_;
  for (std::size_t q = to >= kTail ? to - kTail + 1 : 0;
       q <= to + 1 && q + kTail <= window_.readable; ++q) {
    if (std::memcmp(bytes_ + q, kItemTagTail.data(), kTail) != 0) continue;
    const Tags tag = TagEndingAt(static_cast<std::ptrdiff_t>(q));
    // Only a tag whose "<" lies before the cut.
    tags.opens = tags.opens || (tag.opens && q <= to);
    tags.closes = tags.closes || tag.closes;
  }
  carry.inside_line = true;
  carry.line_begin = ended ? window_.offset + line_start : last_begin_;
  carry.opens = tags.opens;
  carry.closes = tags.closes;
  return passed_;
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
    StretchScan scan(window, k == 0, k == last, state, Records() + found.first, room);
    found.counts = scan.Run(starts[k], starts[k + 1], state, carry);
    found.count = scan.Found();
  });

  // Each stretch counts from the lines and lone line ends before it.
  std::int64_t lines = state.lines;
  std::int64_t lone_ends = state.lone_ends;
  for (std::size_t k = 0; k < used_; ++k) {
    found_[k].base = {window.offset, state.line_begin, lines, lone_ends};
    lines += found_[k].counts.ends();
    lone_ends += found_[k].counts.lone();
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
