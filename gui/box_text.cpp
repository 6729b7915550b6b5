/*
 * Breaks a box's text into lines within a width limit. BreakBoxText cuts the text at each LF and
 * runs a LineBreaker over each piece. The breaker groups the bytes into whole UTF-8 characters,
 * then grows a line one character at a time, asking the TTextMeasure for each candidate's width
 * and falling back to the last allowed break when the next character would overflow. DrawableText
 * and BoxWidthLimit supply the line ends and the limit that the breaking takes.
 */
#include "gui/box_text.h"

#include <algorithm>
#include <cstddef>

namespace qarvel {

namespace {

// A character as the byte offset of its first byte in the line and its length in bytes, from 1 to
// 4.
struct Character {
  std::size_t start;
  std::size_t size;
};

// The characters of one line of text, whole: a UTF-8 lead byte with the
// continuation bytes after it.
std::vector<Character> Characters(std::string_view text) {
  std::vector<Character> characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t size = 1;
    // A lead byte takes up to three following continuation bytes (10xxxxxx); any other byte,
    // including a stray continuation byte, stands alone.
    if (byte >= 0xC0) {
      while (size < 4 && i + size < text.size() &&
             (static_cast<unsigned char>(text[i + size]) & 0xC0) == 0x80) {
        ++size;
      }
    }
    characters.push_back({i, size});
    i += size;
  }
  return characters;
}

class LineBreaker {
 public:
  LineBreaker(std::string_view text, int width_limit, const TTextMeasure& measure)
      : text_(text), characters_(Characters(text)), width_limit_(width_limit), measure_(measure) {}

  void BreakInto(std::vector<std::string>& lines) {
    std::size_t start = 0;
    const std::size_t count = characters_.size();
    // An empty piece still gives one empty line, so "one\n\ntwo\n" keeps its empty lines and its
    // trailing one.
    if (count == 0) lines.emplace_back();
    while (start < count) {
      std::size_t end = start + 1;  // one past the line's last character
      std::size_t last_break = 0;   // one past the character a break may follow; 0: none
      while (end < count) {
        // The break point is recorded before the fit test, so a break just before the overflowing
        // character still counts.
        if (BreakAfter(end - 1)) last_break = end;
        // Blanks join the line even past the limit, since trailing blanks are dropped. E.g.
        // "Cannot open   file now" at 12 bytes: the three blanks join, "f" does not fit, and the
        // line ends at the last break, giving "Cannot open".
        if (IsBlank(end) || Fits(start, end + 1)) {
          ++end;
          continue;
        }
        // With no break point after start, the line ends just before the overflowing character, so
        // a long run is cut wherever it must.
        if (last_break > start) end = last_break;
        break;
      }
      lines.push_back(Text(start, WithoutTrailingBlanks(start, end)));
      start = end;
      // The next line starts after the blanks at the break.
      if (start < count) {
        while (start < count && IsBlank(start)) ++start;
      }
    }
  }

 private:
  bool IsBlank(std::size_t i) const { return text_[characters_[i].start] == ' '; }
  bool IsWide(std::size_t i) const { return characters_[i].size > 1; }
  bool BreakAfter(std::size_t i) const {
    const char byte = text_[characters_[i].start];
    // A break may follow a blank, "/" or "\", and may fall on either side of a multi-byte
    // character.
    return byte == ' ' || byte == '/' || byte == '\\' || IsWide(i) ||
           (i + 1 < characters_.size() && IsWide(i + 1));
  }
  // Keeps at least one character, so trimming never empties a line.
  std::size_t WithoutTrailingBlanks(std::size_t start, std::size_t end) const {
    while (end > start + 1 && IsBlank(end - 1)) --end;
    return end;
  }
  std::string Text(std::size_t start, std::size_t end) const {
    const std::size_t from = characters_[start].start;
    const std::size_t to = characters_[end - 1].start + characters_[end - 1].size;
    return std::string(text_.substr(from, to - from));
  }
  bool Fits(std::size_t start, std::size_t end) const {
    // Measures the whole candidate line each time it grows by one character.
    return measure_.Width(Text(start, end)) <= width_limit_;
  }

  std::string_view text_;
  std::vector<Character> characters_;
  int width_limit_;
  const TTextMeasure& measure_;
};

}  // namespace

std::string DrawableText(std::string_view text) {
  std::string drawable;
  drawable.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      drawable += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      drawable += text[i];
    }
  }
  return drawable;
}

// Integer division truncates: 800 gives 500, while 240 gives 150, which is then raised to the
// least.
int BoxWidthLimit(int screen_width, int least) { return std::max(screen_width * 5 / 8, least); }

std::vector<std::string> BreakBoxText(std::string_view text, int width_limit,
                                      const TTextMeasure& measure) {
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Each piece appends its lines to the one shared result.
    LineBreaker(line, width_limit, measure).BreakInto(lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace qarvel
