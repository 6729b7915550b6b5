// The byte scans that every byte of a source goes through: finding line ends,
// counting them, finding the lines that hold an item tag, and turning line
// ends into CR LF. They are the hot path of a run on a large feed: the count
// reads the text once (MeasureText), the scan of each window once more
// (ScanTagLines). Each works in blocks of 64 bytes, with AVX-512 or AVX2
// where the processor has them (chosen at run time) and SSE2 otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qarvel {

/// The two tags a splitting run knows. A line that holds the first opens an
/// item, a line that holds the second closes one.
inline constexpr std::string_view kItemStartTag = "<item>";
inline constexpr std::string_view kItemEndTag = "</item>";
/// What both tags end with: the scans look for it, then at the bytes before.
inline constexpr std::string_view kItemTagTail = kItemStartTag.substr(1);
static_assert(kItemEndTag.ends_with(kItemTagTail));

/// CR and LF, the bytes that end lines.
inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

/// CR and LF bytes in a stretch of text, and how many of the CRs are directly
/// followed by an LF.
struct LineEndCounts {
  std::int64_t cr = 0;
  std::int64_t lf = 0;
  std::int64_t crlf = 0;

  /// Line ends: CR LF, a lone CR and a lone LF count one each.
  std::int64_t ends() const { return cr + lf - crlf; }
  /// Lone CRs and LFs: the line ends that are a byte short of CR LF.
  std::int64_t lone() const { return cr + lf - 2 * crlf; }
  LineEndCounts& operator+=(const LineEndCounts& other) {
    cr += other.cr;
    lf += other.lf;
    crlf += other.crlf;
    return *this;
  }
  LineEndCounts operator-(const LineEndCounts& other) const {
    return {cr - other.cr, lf - other.lf, crlf - other.crlf};
  }
};

/// The text that the line rule reads from a source's bytes, and its lines.
struct TextMeasure {
  std::size_t length = 0;  ///< up to the first NUL byte, or all of the bytes
  std::int64_t lines = 0;  ///< the number of lines the line rule makes of it
  LineEndCounts counts;    ///< of the text
};
/// Measures `bytes` in one pass.
TextMeasure MeasureText(std::string_view bytes);

/// A source line that holds an item tag, as the scan of a window records it:
/// 16 bytes, counted from where its window and stretch start
/// (StretchBase::At in split/window_scan.h gives its place in the text).
struct TagLine {
  /// `begin` of the line that the window starts inside of: it began before.
  static constexpr std::uint32_t kBeganBefore = 0xFFFFFFFF;
  std::uint32_t begin;        ///< its first byte, from the window's start
  std::uint32_t end;          ///< after its line end, from the window's start
  std::uint32_t line;         ///< lines that end in the stretch before it
  std::uint32_t lone_before;  ///< lone CRs and LFs in the stretch before it
  std::uint8_t opens;         ///< it holds kItemStartTag
  std::uint8_t closes;        ///< it holds kItemEndTag
  std::uint8_t lone_end;      ///< its own line end is a lone CR or LF
};

/// Where the tag-line scan of a stretch of a window stands.
struct TagScan {
  /// The window's first byte: records count from it, and a tag counts only
  /// when its "<" lies at or after it.
  const char* window = nullptr;
  /// Where records go: room for as many as the bytes scanned can hold.
  TagLine* out = nullptr;
  std::size_t count = 0;    ///< records written
  std::uint32_t lines = 0;  ///< line ends passed
  std::uint32_t lone = 0;   ///< lone CRs and LFs among them
  /// Where the line that the scan stands in begins, from `window`; negative
  /// for a line that began before it.
  std::int64_t line_begin = 0;
  bool opens = false;   ///< that line holds kItemStartTag so far
  bool closes = false;  ///< and kItemEndTag
};

/// Scans [p, end), where p is where a line or the window starts and end is
/// never between the CR and the LF of a CR LF, in one pass: records every
/// line that ends in it and holds an item tag, and moves `scan` past it. A
/// line that has no line end in it is left in `scan` (its begin and tags),
/// unrecorded. Reads up to two bytes before a tail, where they lie in the
/// window.
void ScanTagLines(const char* p, const char* end, TagScan& scan);

/// The first CR or LF in [p, end), or `end`.
const char* FindLineEnd(const char* p, const char* end);
/// The last CR or LF in [begin, end), or nullptr.
const char* FindLastLineEnd(const char* begin, const char* end);

/// The byte after the line end at `p` (CR LF, CR or LF), or `p` itself when
/// it is the end of the text.
inline const char* SkipLineEnd(const char* p, const char* end) {
  if (p < end && *p == '\r') ++p;
  if (p < end && *p == '\n') ++p;
  return p;
}

/// Copies [begin, end) to `out` with every line end made CR LF: a CR LF as
/// it is, a lone CR or LF with the byte it lacks. Bytes after the last line
/// end are copied as they are, and a CR at `end` counts as a lone CR, so
/// `end` should not fall inside a CR LF. Writes nothing at or past
/// `out_end`: with too little room, what it wrote is the start of the copy,
/// and `copied_to` says up to where the text was copied (`end` when all of
/// it was). Returns the byte after the last one written.
char* ConvertLineEnds(const char* begin, const char* end, char* out, char* out_end,
                      const char** copied_to);

}  // namespace qarvel
