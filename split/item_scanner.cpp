#include "split/item_scanner.h"

namespace qarvel {

ItemScanner::ItemScanner(std::string_view text, std::int64_t line_count, const CodePage& code_page)
    : begin_(text.data()),
      end_(text.data() + text.size()),
      line_count_(line_count),
      code_page_(code_page) {
  cursor_ = begin_;
  if (line_count_ > 0) {
    AdvancePastLine(FindLineEnd(cursor_, end_));
    index_ = 1;
  }
  gap_line_ = index_;
  gap_at_ = cursor_;
}

bool ItemScanner::ScanInto(std::vector<ScanStep>& steps, std::size_t max_steps,
                           std::size_t max_bytes) {
  const char* const from = cursor_;
  while (true) {
    if (!Step(steps)) return false;
    if (steps.size() >= max_steps || static_cast<std::size_t>(cursor_ - from) >= max_bytes)
      return true;
  }
}

// One tag line and the lines before it, or the end.
bool ItemScanner::Step(std::vector<ScanStep>& steps) {
  if (index_ >= line_count_) {
    ScanStep& step = steps.emplace_back();
    step.kind = ScanKind::End;
    step.gap = Stretch(gap_line_, gap_at_, line_count_, end_);
    return false;
  }
  LineEndCounts passed;
  const char* line_start = NextTagLine(passed);
  if (line_start == nullptr) {
    AddLines(steps, line_count_ - index_, end_);
    return Step(steps);
  }
  counted_ += passed;
  AddLines(steps, passed.ends(), line_start);
  return ExamineLine(steps);
}

void ItemScanner::AddLines(std::vector<ScanStep>& steps, std::int64_t lines, const char* to) {
  if (lines > 0) {
    ScanStep& step = steps.emplace_back();
    step.kind = ScanKind::Lines;
    step.stretch = Stretch(index_, cursor_, index_ + lines, to);
    index_ += lines;
  }
  cursor_ = to;
}

// The start of the next line at or after the cursor that holds a counted
// tag, or null when no line does. `passed` gets the line-end counts from the
// cursor to that line: the bytes from its start to the tag hold none.
const char* ItemScanner::NextTagLine(LineEndCounts& passed) const {
  const char* search = cursor_;
  const char* line_start = cursor_;
  while (true) {
    const char* tail = FindItemTagTail(search, end_, passed);
    if (tail == end_) return nullptr;
    // Looking back no further than the last tail keeps a long line with
    // many tags that do not count from being walked again for each one.
    const char* found_start = FindLineStart(search, tail);
    if (found_start != search || search == cursor_) line_start = found_start;
    const LineTags tags = TagsAt(line_start, tail);
    if (tags.start || tags.end) return line_start;
    search = tail + 1;
  }
}

// The tag that ends with the tail at `tail`, if it counts. A tag does not
// count when its first byte is the second byte of a double-byte character.
ItemScanner::LineTags ItemScanner::TagsAt(const char* line_start, const char* tail) const {
  LineTags tags;
  const std::string_view line(line_start, static_cast<std::size_t>(end_ - line_start));
  const std::size_t at = static_cast<std::size_t>(tail - line_start);
  if (at >= 1 && line[at - 1] == '<') {
    tags.start = !IsSecondByte(line, at - 1, code_page_);
  } else if (at >= 2 && line[at - 1] == '/' && line[at - 2] == '<') {
    tags.end = !IsSecondByte(line, at - 2, code_page_);
  }
  return tags;
}

// Examines the line at the cursor (line index_), which holds a counted tag,
// and moves past it.
bool ItemScanner::ExamineLine(std::vector<ScanStep>& steps) {
  const char* line_start = cursor_;
  const char* line_end = FindLineEnd(line_start, end_);
  LineTags tags;
  for (const char* tail = FindItemTagTail(line_start, line_end); tail != line_end;
       tail = FindItemTagTail(tail + 1, line_end)) {
    const LineTags found = TagsAt(line_start, tail);
    tags.start = tags.start || found.start;
    tags.end = tags.end || found.end;
  }
  const LineEndCounts counted_at_start = counted_;
  AdvancePastLine(line_end);
  const std::int64_t i = index_++;

  ScanStep& step = steps.emplace_back();
  step.line = i;
  step.opens = tags.start;
  if (tags.start) {
    if (!header_seen_) {
      // The header ends here: the lines that belong to no item start here.
      header_seen_ = true;
      gap_line_ = i;
      gap_at_ = line_start;
    }
    step.at = line_start;
    step.counts = counted_at_start;
    if (start_marker_ != 0) {
      step.stretch = Stretch(start_marker_, start_line_, i, line_start);
    } else if (gap_end_line_ < 0) {
      gap_end_line_ = i;
      gap_end_at_ = line_start;
    }
    start_marker_ = i;
    start_line_ = line_start;
    counted_at_start_marker_ = counted_at_start;
  }
  if (tags.end) end_marker_ = i;
  if (start_marker_ == 0 || end_marker_ == 0) {
    step.kind = ScanKind::TagLine;
    return true;
  }
  if (start_marker_ >= end_marker_) {
    step.kind = ScanKind::OutOfOrder;
    return false;
  }
  step.kind = ScanKind::Item;
  step.at = nullptr;
  step.stretch = Stretch(start_marker_, start_line_, i + 1, cursor_);
  step.counts = counted_ - counted_at_start_marker_;
  step.gap = Stretch(gap_line_, gap_at_, gap_end_line_, gap_end_at_);
  start_marker_ = 0;
  end_marker_ = 0;
  gap_line_ = i + 1;
  gap_at_ = cursor_;
  gap_end_line_ = -1;
  return true;
}

// Moves the cursor past the line end at `line_end` (CR LF, CR or LF), or to
// the end of the text, and counts the bytes passed.
void ItemScanner::AdvancePastLine(const char* line_end) {
  cursor_ = line_end;
  if (cursor_ < end_ && *cursor_ == '\r') {
    ++cursor_;
    ++counted_.cr;
    if (cursor_ < end_ && *cursor_ == '\n') {
      ++cursor_;
      ++counted_.lf;
      ++counted_.crlf;
    }
  } else if (cursor_ < end_ && *cursor_ == '\n') {
    ++cursor_;
    ++counted_.lf;
  }
}

LineStretch ItemScanner::Stretch(std::int64_t first_line, const char* from, std::int64_t to_line,
                                 const char* to) const {
  return {first_line, to_line - first_line,
          std::string_view(from, static_cast<std::size_t>(to - from))};
}

}  // namespace qarvel
