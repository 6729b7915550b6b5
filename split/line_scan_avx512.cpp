// The scans with 64-byte AVX-512 blocks, whose compares give the block's bit
// mask directly. This file alone is compiled for AVX-512BW; line_scan.cpp
// calls it only on processors that have it.
#include <immintrin.h>

#include "split/line_scan_kernels.h"

namespace qarvel {

namespace {

struct Avx512 {
  static std::uint64_t Equal(const char* p, char c) {
    return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), _mm512_set1_epi8(c));
  }
};

}  // namespace

const LineScanKernels kAvx512LineScanKernels = ScanKernels<Avx512>::kTable;

}  // namespace qarvel
