// The scans with 32-byte AVX2 blocks. This file alone is compiled for AVX2;
// line_scan.cpp calls it only on processors that have it.
#include <immintrin.h>

#include "split/line_scan_kernels.h"

namespace qarvel {

namespace {

struct Avx2 {
  static std::uint64_t Equal(const char* p, char c) {
    const __m256i wanted = _mm256_set1_epi8(c);
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const auto low_mask =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
    const auto high_mask =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
    return low_mask | std::uint64_t{high_mask} << 32;
  }
};

}  // namespace

const LineScanKernels kAvx2LineScanKernels = ScanKernels<Avx2>::kTable;

}  // namespace qarvel
