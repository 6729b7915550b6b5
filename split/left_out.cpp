/*
 * Counts the lines of given stretches that hold more than spaces, tabs and closing channel or rss
 * tags, and keeps the lowest kNamed of their numbers, each its index plus one, in ascending order.
 */
#include "split/left_out.h"

#include <algorithm>

#include "split/line_scan.h"

namespace qarvel {

// Strips leading spaces, tabs and whole closing tags in any mix; an empty line passes, while
// "</rss>x" fails at the x.
bool IsBlankOrClosingLine(std::string_view line) {
  static constexpr std::string_view kClosingTags[] = {"</channel>", "</rss>"};
  while (!line.empty()) {
    if (line.front() == ' ' || line.front() == '\t') {
      line.remove_prefix(1);
      continue;
    }
    bool closing = false;
    for (std::string_view tag : kClosingTags) {
      if (line.substr(0, tag.size()) == tag) {
        line.remove_prefix(tag.size());
        closing = true;
        break;
      }
    }
    if (!closing) return false;
  }
  return true;
}

void LeftOutLines::Add(std::string_view raw, std::int64_t first_index, std::int64_t count) {
  const char* cursor = raw.data();
  const char* const end = raw.data() + raw.size();
  for (std::int64_t i = 0; i < count; ++i) {
    const char* line_end = FindLineEnd(cursor, end);
    if (!IsBlankOrClosingLine(
            std::string_view(cursor, static_cast<std::size_t>(line_end - cursor)))) {
      ++count_;
      // Stretches may come out of order (an item opened again is known
      // before the gap in front of it): keep the lowest numbers.
      const std::int64_t number = first_index + i + 1;
      // Once the list is full, a number goes in only if it is below the highest kept, which then
      // drops out.
      if (first_.size() < kNamed || number < first_.back()) {
        first_.insert(std::upper_bound(first_.begin(), first_.end(), number), number);
        if (first_.size() > kNamed) first_.pop_back();
      }
    }
    cursor = SkipLineEnd(line_end, end);
  }
}

}  // namespace qarvel
