#include "split/run_report.h"

#include <algorithm>

#include "split/line_scan.h"

namespace qarvel {

namespace {

constexpr std::string_view kClosingTags[] = {"</channel>", "</rss>"};

}  // namespace

// Blanks, and whole closing tags one after another. Both tags start with
// "</" and differ in the byte after it, so the one being matched is known
// from its third byte on.
void BlankOrClosingLineTest::Take(std::string_view piece) {
  for (const char c : piece) {
    if (failed_) return;
    if (matched_ == 0 && (c == ' ' || c == '\t')) continue;
    if (matched_ == 2) {
      tag_ = 0;
      while (tag_ < std::size(kClosingTags) && kClosingTags[tag_][2] != c) ++tag_;
      if (tag_ == std::size(kClosingTags)) {
        failed_ = true;
        return;
      }
    }
    const std::string_view tag = kClosingTags[tag_];
    if (tag[matched_] != c) {
      failed_ = true;
      return;
    }
    if (++matched_ == tag.size()) matched_ = 0;
  }
}

bool IsBlankOrClosingLine(std::string_view line) {
  BlankOrClosingLineTest test;
  test.Take(line);
  return test.Holds();
}

void LeftOutLines::AddLine(std::int64_t index) {
  ++count_;
  // Stretches may come out of order (an item opened again is known before
  // the gap in front of it): keep the lowest numbers.
  const std::int64_t number = index + 1;
  if (first_.size() < kNamed || number < first_.back()) {
    first_.insert(std::upper_bound(first_.begin(), first_.end(), number), number);
    if (first_.size() > kNamed) first_.pop_back();
  }
}

// Line by line, across the pieces the bytes come in: a line may be longer
// than a piece.
void LeftOutLines::Add(
    std::int64_t first_index, std::int64_t count,
    const std::function<void(const std::function<void(std::string_view)>&)>& read) {
  if (count == 0) return;
  BlankOrClosingLineTest line;
  std::int64_t done = 0;
  bool after_cr = false;  // the piece before ended with a CR
  read([&](std::string_view piece) {
    const char* p = piece.data();
    const char* const end = p + piece.size();
    // A CR LF never lies across two pieces; this guards against a caller
    // that cuts one all the same.
    if (after_cr && p < end && *p == '\n') ++p;
    after_cr = false;
    while (p < end && done < count) {
      const char* const line_end = FindLineEnd(p, end);
      line.Take(std::string_view(p, static_cast<std::size_t>(line_end - p)));
      if (line_end == end) break;  // the line goes on in the next piece
      if (!line.Holds()) AddLine(first_index + done);
      ++done;
      line.Reset();
      after_cr = *line_end == '\r' && line_end + 1 == end;
      p = SkipLineEnd(line_end, end);
    }
  });
  // A last line without a line end.
  if (done < count && !line.Holds()) AddLine(first_index + done);
}

}  // namespace qarvel
