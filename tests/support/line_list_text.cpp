/*
 * Builds LineList values straight from text, describes a whole SourceLines as one stretch, and
 * turns a written list back into text or lines for comparison.
 */
#include "tests/support/line_list_text.h"

#include "split/line_scan.h"

namespace qarvel::testing {

// Appends only the first measure.length bytes. The last line is unended when there are more lines
// than line ends, that is, when the text does not end in an end. Text that measures empty appends
// nothing.
void AppendText(LineList& list, std::string_view bytes) {
  const TextMeasure measure = MeasureText(bytes);
  const std::string_view text = bytes.substr(0, measure.length);
  if (text.empty()) return;
  LineStretch lines;
  lines.end = text.size();
  lines.lines = measure.lines;
  lines.lone_ends = measure.counts.lone();
  lines.last_unended = measure.lines > measure.counts.ends();
  list.AppendLines(text, lines);
}

LineList TextList(std::string_view bytes) {
  LineList list;
  AppendText(list, bytes);
  return list;
}

LineStretch AllLines(const SourceLines& source) {
  LineStretch lines;
  lines.end = source.measure.length;
  lines.lines = source.size();
  lines.lone_ends = source.measure.counts.lone();
  lines.last_unended = source.size() > source.measure.counts.ends();
  return lines;
}

// Concatenates, in order, every batch of pieces that Write hands over for the given chunk size.
std::string WrittenForm(const LineList& list, std::size_t chunk) {
  std::string text;
  LineList::Scratch scratch;
  list.Write(scratch, chunk, [&](std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) text += piece;
  });
  return text;
}

// Splits on CRLF only: "a\r\nb" gives {"a", "b"}, "a\r\n" gives just {"a"}, and a lone "\n" stays
// inside its line.
std::vector<std::string> WrittenLines(std::string_view written) {
  std::vector<std::string> lines;
  while (!written.empty()) {
    const std::size_t end = written.find("\r\n");
    lines.emplace_back(written.substr(0, end));
    written.remove_prefix(end == std::string_view::npos ? written.size() : end + 2);
  }
  return lines;
}

}  // namespace qarvel::testing
