// The byte scans that every byte of a source goes through: finding line ends,
// counting them, finding the tail shared by the two item tags, and turning
// line ends into CR LF. They are the hot path of a run on a large feed: the
// count reads the text once (MeasureText), the scan of each window once more
// (the counting FindItemTagTail). Each works in blocks of 64 bytes, with
// AVX-512 or AVX2 where the processor has them (chosen at run time) and SSE2
// otherwise.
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

/// The first CR or LF in [p, end), or `end`.
const char* FindLineEnd(const char* p, const char* end);

/// The byte after the line end at `p` (CR LF, CR or LF), or `p` itself when
/// it is the end of the text.
inline const char* SkipLineEnd(const char* p, const char* end) {
  if (p < end && *p == '\r') ++p;
  if (p < end && *p == '\n') ++p;
  return p;
}

/// The byte after the last CR or LF in [begin, p), or `begin` when there is
/// none: the start of the line that holds p.
const char* FindLineStart(const char* begin, const char* p);

/// The first occurrence of kItemTagTail (what "<item>" and "</item>" end
/// with) that lies wholly in [p, end), or `end`.
const char* FindItemTagTail(const char* p, const char* end);
/// As above, and adds the line-end counts of the bytes passed over (from p up
/// to the tail found, or to `end`) to `counts`, in the same pass.
const char* FindItemTagTail(const char* p, const char* end, LineEndCounts& counts);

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
