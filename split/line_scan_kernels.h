// The scans of line_scan.h written once over a vector width: each including
// file instantiates them for the instruction set it is compiled for (SSE2 in
// line_scan.cpp, AVX2 and AVX-512 in files of their own) and line_scan.cpp
// picks one at run time. Everything here has internal linkage, so the two instantiations
// never meet at link time.
//
// `V` gives Equal(p, c): a bit mask of the 64 bytes at p that equal c, bit k
// for byte k. Blocks are 64 bytes whatever the vector width, so that the
// masks fill one 64-bit word.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "split/line_scan.h"

namespace qarvel {

/// The scans for one instruction set.
struct LineScanKernels {
  TextMeasure (*measure_text)(const char* p, const char* end);
  const char* (*find_line_end)(const char* p, const char* end);
  const char* (*find_last_line_end)(const char* begin, const char* end);
  void (*scan_tag_lines)(const char* p, const char* end, TagScan& scan);
  char* (*convert_line_ends)(const char* p, const char* end, char* out, char* out_end,
                             const char** copied_to);
};

/// The AVX2 and AVX-512 scans (line_scan_avx2.cpp, line_scan_avx512.cpp), for
/// processors that have them.
extern const LineScanKernels kAvx2LineScanKernels;
extern const LineScanKernels kAvx512LineScanKernels;

/// Every set of scans that this processor can run, the one in use first (for
/// tests, which hold each against the same references).
std::vector<const LineScanKernels*> UsableLineScanKernels();

namespace {

template <class V>
struct ScanKernels {
  static constexpr std::ptrdiff_t kWidth = 64;
  static constexpr std::ptrdiff_t kTailLength = kItemTagTail.size();

  // Line-end counts carried from block to block: a CR as the last byte of one
  // block and an LF as the first of the next are one CR LF.
  struct Counter {
    LineEndCounts counts;
    std::uint64_t cr_before = 0;  // 1 when the byte before the next block is a CR

    void AddBlock(std::uint64_t cr, std::uint64_t lf) {
      counts.cr += __builtin_popcountll(cr);
      counts.lf += __builtin_popcountll(lf);
      counts.crlf += __builtin_popcountll(cr & (lf >> 1)) + static_cast<int>(cr_before & lf & 1u);
      cr_before = cr >> 63;
    }
    void AddByte(char c) {
      if (c == '\r') ++counts.cr;
      if (c == '\n') {
        ++counts.lf;
        counts.crlf += cr_before;
      }
      cr_before = c == '\r';
    }
  };

  // The text up to the first NUL and its line count, in one pass.
  static TextMeasure Measure(const char* begin, const char* end) {
    const char* p = begin;
    Counter counter;
    for (; end - p >= kWidth; p += kWidth) {
      if (V::Equal(p, '\0') != 0) break;
      counter.AddBlock(V::Equal(p, '\r'), V::Equal(p, '\n'));
    }
    for (; p < end && *p != '\0'; ++p) counter.AddByte(*p);
    TextMeasure measure;
    measure.length = static_cast<std::size_t>(p - begin);
    measure.counts = counter.counts;
    measure.lines = counter.counts.ends();
    // A last line without a line end is a line too.
    if (p > begin && p[-1] != '\r' && p[-1] != '\n') ++measure.lines;
    return measure;
  }

  static const char* FindLineEnd(const char* p, const char* end) {
    for (; end - p >= kWidth; p += kWidth) {
      const std::uint64_t mask = V::Equal(p, '\r') | V::Equal(p, '\n');
      if (mask != 0) return p + __builtin_ctzll(mask);
    }
    while (p < end && *p != '\r' && *p != '\n') ++p;
    return p;
  }

  static const char* FindLastLineEnd(const char* begin, const char* end) {
    const char* p = end;
    for (; p - begin >= kWidth;) {
      p -= kWidth;
      const std::uint64_t mask = V::Equal(p, '\r') | V::Equal(p, '\n');
      if (mask != 0) return p + (kWidth - 1 - __builtin_clzll(mask));
    }
    while (p > begin)
      if (IsLineEnd(*--p)) return p;
    return nullptr;
  }

  // Candidates have the tail's first and last two bytes where they belong;
  // only those are compared in full.
  static std::uint64_t TailCandidates(const char* p) {
    // Three of the tail's bytes: "<title>" and the like, common in feeds,
    // end "i...>" too.
    return V::Equal(p, 'i') & V::Equal(p + kTailLength - 2, 'm') &
           V::Equal(p + kTailLength - 1, '>');
  }
  static bool IsTail(const char* p) {
    return std::memcmp(p, kItemTagTail.data(), kTailLength) == 0;
  }

  // The tag-line scan's state while it runs, kept in registers. Where the
  // current line begins is found only when a tag needs it: after the last
  // line end of the last block that has one (`ends_block`, `ends`), or at
  // `line_begin` when none came since.
  struct TagState {
    TagLine* out;
    std::size_t count;
    std::uint32_t lines;
    std::uint32_t lone;
    std::int64_t line_begin;
    std::int64_t ends_block;
    std::uint64_t ends;
    bool opens;
    bool closes;

    std::int64_t LineBegin() {
      if (ends != 0) {
        line_begin = ends_block + kWidth - __builtin_clzll(ends);
        ends = 0;
      }
      return line_begin;
    }
  };

  // Records the line that ends at `at` (the offset of its line end's last
  // byte) and moves past it.
  static void EndTagLine(TagState& scan, std::int64_t at, bool lone_end) {
    TagLine& line = scan.out[scan.count++];
    const std::int64_t begin = scan.LineBegin();
    line.begin = begin < 0 ? TagLine::kBeganBefore : static_cast<std::uint32_t>(begin);
    line.end = static_cast<std::uint32_t>(at + 1);
    line.line = scan.lines;
    line.lone_before = scan.lone;
    line.opens = scan.opens;
    line.closes = scan.closes;
    line.lone_end = lone_end;
    ++scan.lines;
    scan.lone += lone_end;
    scan.line_begin = at + 1;
    scan.ends = 0;
    scan.opens = scan.closes = false;
  }

  // Counts the line ends `fresh` of the block at offset `block`, of which
  // `lone` are lone, and ends the line that holds a tag at the first.
  [[gnu::always_inline]] static void CountLineEnds(TagState& scan, std::int64_t block,
                                                   std::uint64_t fresh, std::uint64_t lone) {
    if (fresh == 0) return;
    if (scan.opens || scan.closes) [[unlikely]] {
      const int at = __builtin_ctzll(fresh);
      EndTagLine(scan, block + at, (lone >> at) & 1);
      fresh &= fresh - 1;
      if (fresh == 0) return;
    }
    scan.lines += static_cast<std::uint32_t>(__builtin_popcountll(fresh));
    scan.lone += static_cast<std::uint32_t>(__builtin_popcountll(fresh & lone));
    scan.ends_block = block;
    scan.ends = fresh;
  }

  // One block of the tag-line scan: the masks come from `bytes` (the block
  // where it lies, or a copy padded with zeros past its end), which stand for
  // the 64 bytes at `real`, of which `left` remain in the stretch. A CR LF is
  // one line end, at its LF; `cr_before` carries a CR at the block's end.
  [[gnu::always_inline]] static void ScanTagBlock(const char* bytes, const char* real,
                                                  std::ptrdiff_t left, const char* window,
                                                  std::uint64_t& cr_before, TagState& scan) {
    const std::uint64_t cr = V::Equal(bytes, '\r');
    const std::uint64_t lf = V::Equal(bytes, '\n');
    const std::uint64_t lf_next = (lf >> 1) | (std::uint64_t{bytes[kWidth] == '\n'} << 63);
    const std::uint64_t lone_cr = cr & ~lf_next;
    const std::uint64_t ends = lf | lone_cr;  // the last byte of every line end
    const std::uint64_t lone = (lf & ~((cr << 1) | cr_before)) | lone_cr;
    cr_before = cr >> 63;
    const std::int64_t block = real - window;
    const std::uint64_t all = left >= kWidth ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
    std::uint64_t tails = TailCandidates(bytes);
    if (tails == 0) [[likely]] {
      CountLineEnds(scan, block, ends & all, lone);
      return;
    }
    std::uint64_t done = 0;  // the bits whose line ends are counted
    for (; tails != 0; tails &= tails - 1) {
      const int at = __builtin_ctzll(tails);
      const char* const tail = real + at;
      if (at + kTailLength > left || !IsTail(tail)) continue;
      const bool opens = tail - 1 >= window && tail[-1] == '<';
      const bool closes = !opens && tail - 2 >= window && tail[-1] == '/' && tail[-2] == '<';
      if (!opens && !closes) continue;
      const std::uint64_t below = (std::uint64_t{1} << at) - 1;
      CountLineEnds(scan, block, ends & below & ~done, lone);
      done = below;
      scan.opens = scan.opens || opens;
      scan.closes = scan.closes || closes;
    }
    CountLineEnds(scan, block, ends & all & ~done, lone);
  }

  static void ScanTagLines(const char* p, const char* end, TagScan& scan) {
    TagState state{scan.out, scan.count, scan.lines, scan.lone,  scan.line_begin,
                   0,        0,          scan.opens, scan.closes};
    std::uint64_t cr_before = 0;  // a stretch never starts inside a CR LF
    // The masks look at the 68 bytes from the block's start (the tail's last
    // byte, and the byte after a CR).
    for (; end - p >= kWidth + kTailLength - 1; p += kWidth)
      ScanTagBlock(p, p, end - p, scan.window, cr_before, state);
    if (p < end) {
      // The rest, fewer than 68 bytes, from a copy padded with zeros.
      char padded[2 * kWidth + kTailLength] = {};
      std::memcpy(padded, p, static_cast<std::size_t>(end - p));
      ScanTagBlock(padded, p, end - p, scan.window, cr_before, state);
      if (end - p > kWidth)
        ScanTagBlock(padded + kWidth, p + kWidth, end - p - kWidth, scan.window, cr_before, state);
    }
    scan.count = state.count;
    scan.lines = state.lines;
    scan.lone = state.lone;
    scan.line_begin = state.LineBegin();
    scan.opens = state.opens;
    scan.closes = state.closes;
  }

  // Block by block while the text and the room allow it: a CR LF stays as it
  // is, a lone LF gets a CR before it and a lone CR an LF after it. Each
  // stretch between two such line ends is moved as a whole block, whose bytes
  // past the stretch the next move overwrites: so the loop keeps a block of
  // text and three of room ahead. The rest goes line by line.
  static char* ConvertLineEnds(const char* p, const char* end, char* out, char* out_end,
                               const char** copied_to) {
    std::uint64_t cr_before = 0;  // 1 when the byte before p is a CR
    while (end - p >= 2 * kWidth && out_end - out >= 3 * kWidth) {
      const std::uint64_t cr = V::Equal(p, '\r');
      const std::uint64_t lf = V::Equal(p, '\n');
      const std::uint64_t lf_after = (lf >> 1) | (std::uint64_t{p[kWidth] == '\n'} << 63);
      const std::uint64_t lone_lf = lf & ~((cr << 1) | cr_before);
      std::uint64_t fixes = lone_lf | (cr & ~lf_after);
      std::ptrdiff_t copied = 0;
      for (; fixes != 0; fixes &= fixes - 1) {
        const int at = __builtin_ctzll(fixes);
        const bool is_lf = (lone_lf >> at) & 1;
        // Up to the lone LF, or through the lone CR.
        const std::ptrdiff_t upto = at + (is_lf ? 0 : 1);
        std::memcpy(out, p + copied, kWidth);
        out += upto - copied;
        if (is_lf) *out++ = '\r';
        *out++ = '\n';
        copied = at + 1;
      }
      std::memcpy(out, p + copied, kWidth);
      out += kWidth - copied;
      cr_before = cr >> 63;
      p += kWidth;
    }
    // A CR that ended the last block and the LF after it are one line end.
    if (cr_before && p < end && *p == '\n') {
      if (out == out_end) {
        *copied_to = p;
        return out;
      }
      *out++ = '\n';
      ++p;
    }
    while (p < end) {
      const char* line_end = FindLineEnd(p, end);
      const bool ended = line_end != end;
      if (out_end - out < line_end - p + (ended ? 2 : 0)) break;
      std::memcpy(out, p, static_cast<std::size_t>(line_end - p));
      out += line_end - p;
      p = line_end;
      if (!ended) break;
      *out++ = '\r';
      *out++ = '\n';
      if (p < end && *p == '\r') ++p;
      if (p < end && *p == '\n') ++p;
    }
    *copied_to = p;
    return out;
  }

  static constexpr LineScanKernels kTable = {&Measure, &FindLineEnd, &FindLastLineEnd,
                                             &ScanTagLines, &ConvertLineEnds};
};

}  // namespace
}  // namespace qarvel
