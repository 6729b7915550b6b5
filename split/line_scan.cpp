/*
 * Routes every scan of line_scan.h through one set of kernels chosen once per process: the
 * AVX-512BW table, then AVX2, where built with QARVEL_X86_KERNELS and the processor has them,
 * otherwise the baseline table made here from SSE2 or a bytewise compare.
 */
#include "split/line_scan.h"

#include "split/line_scan_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qarvel {

namespace {

#if defined(__SSE2__)
struct Sse2 {
  static std::uint64_t Equal(const char* p, char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    std::uint64_t mask = 0;
    // Four 16-byte compares, each 16-bit movemask shifted by 16*i so that bit k stands for byte k:
    // a match at byte 20 is bit 4 of the second mask, shifted to bit 20.
    for (int i = 0; i < 4; ++i) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      const auto bits =
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
      mask |= std::uint64_t{bits} << (16 * i);
    }
    return mask;
  }
};
using Baseline = Sse2;
#else
struct Bytewise {
  static std::uint64_t Equal(const char* p, char c) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= std::uint64_t{p[i] == c} << i;
    return mask;
  }
};
using Baseline = Bytewise;
#endif

const LineScanKernels& Kernels() {
  // Set up on the first call only, so the processor check runs once and later calls reuse the
  // reference.
  static const LineScanKernels& chosen = []() -> const LineScanKernels& {
#if defined(QARVEL_X86_KERNELS)
    if (__builtin_cpu_supports("avx512bw")) return kAvx512LineScanKernels;
    if (__builtin_cpu_supports("avx2")) return kAvx2LineScanKernels;
#endif
    return ScanKernels<Baseline>::kTable;
  }();
  return chosen;
}

}  // namespace

std::vector<const LineScanKernels*> UsableLineScanKernels() {
  std::vector<const LineScanKernels*> usable{&Kernels()};
  // Added only when it differs from the table in use, so no table is listed twice.
  if (&Kernels() != &ScanKernels<Baseline>::kTable)
    usable.push_back(&ScanKernels<Baseline>::kTable);
  return usable;
}

TextMeasure MeasureText(std::string_view bytes) {
  return Kernels().measure_text(bytes.data(), bytes.data() + bytes.size());
}

const char* FindLineEnd(const char* p, const char* end) { return Kernels().find_line_end(p, end); }

const char* FindLastLineEnd(const char* begin, const char* end) {
  return Kernels().find_last_line_end(begin, end);
}

void ScanTagLines(const char* p, const char* end, TagScan& scan) {
  Kernels().scan_tag_lines(p, end, scan);
}

char* ConvertLineEnds(const char* begin, const char* end, char* out, char* out_end,
                      const char** copied_to) {
  return Kernels().convert_line_ends(begin, end, out, out_end, copied_to);
}

}  // namespace qarvel
