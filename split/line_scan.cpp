#include "split/line_scan.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QARVEL_SSE2 1
#endif

namespace qarvel {

namespace {

constexpr std::string_view kTagTail = "item>";

bool IsLineEndByte(char c) { return c == '\r' || c == '\n'; }

#if QARVEL_SSE2
// Horizontal sum of the 16 byte counters in `v`.
std::int64_t SumBytes(__m128i v) {
  const __m128i sums = _mm_sad_epu8(v, _mm_setzero_si128());
  return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
}
#endif

}  // namespace

LineEndCounts& LineEndCounts::operator+=(const LineEndCounts& other) {
  cr += other.cr;
  lf += other.lf;
  crlf += other.crlf;
  return *this;
}

LineEndCounts LineEndCounts::operator-(const LineEndCounts& other) const {
  return {cr - other.cr, lf - other.lf, crlf - other.crlf};
}

LineEndCounts CountLineEnds(std::string_view bytes) {
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  LineEndCounts counts;
  std::size_t i = 0;
#if QARVEL_SSE2
  // Byte counters are subtracted from (compare gives -1) for at most 255 rounds
  // before they are summed, so none of them wraps.
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  while (i + 17 <= n) {
    __m128i cr_acc = _mm_setzero_si128();
    __m128i lf_acc = _mm_setzero_si128();
    __m128i crlf_acc = _mm_setzero_si128();
    const std::size_t rounds = std::min<std::size_t>(255, (n - i - 1) / 16);
    for (std::size_t r = 0; r < rounds; ++r, i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
      const __m128i is_cr = _mm_cmpeq_epi8(v, cr);
      cr_acc = _mm_sub_epi8(cr_acc, is_cr);
      lf_acc = _mm_sub_epi8(lf_acc, _mm_cmpeq_epi8(v, lf));
      crlf_acc = _mm_sub_epi8(crlf_acc, _mm_and_si128(is_cr, _mm_cmpeq_epi8(next, lf)));
    }
    counts.cr += SumBytes(cr_acc);
    counts.lf += SumBytes(lf_acc);
    counts.crlf += SumBytes(crlf_acc);
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == '\r') {
      ++counts.cr;
      if (i + 1 < n && p[i + 1] == '\n') ++counts.crlf;
    } else if (p[i] == '\n') {
      ++counts.lf;
    }
  }
  return counts;
}

std::size_t LengthBeforeNul(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const void* nul = std::memchr(bytes.data(), 0, bytes.size());
  return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data())
             : bytes.size();
}

std::int64_t CountLines(std::string_view text) {
  if (text.empty()) return 0;
  const std::int64_t ends = CountLineEnds(text).ends();
  return IsLineEndByte(text.back()) ? ends : ends + 1;
}

const char* FindLineEnd(const char* p, const char* end) {
#if QARVEL_SSE2
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && !IsLineEndByte(*p)) ++p;
  return p;
}

const char* FindLineStart(const char* begin, const char* p) {
  while (p > begin && !IsLineEndByte(p[-1])) --p;
  return p;
}

const char* FindItemTagTail(const char* p, const char* end) {
  constexpr std::ptrdiff_t kLength = static_cast<std::ptrdiff_t>(kTagTail.size());
#if QARVEL_SSE2
  // Candidates are positions with 'i' at the first and '>' at the last byte of
  // the tail; only those are compared in full.
  const __m128i first = _mm_set1_epi8('i');
  const __m128i last = _mm_set1_epi8('>');
  while (end - p >= 16 + kLength - 1) {
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + kLength - 1));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(head, first), _mm_cmpeq_epi8(tail, last))));
    while (mask != 0) {
      const int bit = __builtin_ctz(mask);
      if (std::memcmp(p + bit + 1, kTagTail.data() + 1, kLength - 2) == 0) return p + bit;
      mask &= mask - 1;
    }
    p += 16;
  }
#endif
  for (; end - p >= kLength; ++p) {
    if (std::memcmp(p, kTagTail.data(), kLength) == 0) return p;
  }
  return end;
}

char* CopyLinesWithCrLf(const char* begin, const char* end, char* out) {
  const char* p = begin;
  while (p < end) {
    const char* line_end = FindLineEnd(p, end);
    std::memcpy(out, p, static_cast<std::size_t>(line_end - p));
    out += line_end - p;
    *out++ = '\r';
    *out++ = '\n';
    p = SkipLineEnd(line_end, end);
  }
  return out;
}

}  // namespace qarvel
