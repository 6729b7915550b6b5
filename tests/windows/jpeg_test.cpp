// The Windows build's libjpeg: the 6b API (library version 62), static, and
// able to decode what it encodes.
#include <gtest/gtest.h>
#include <jpeglib.h>  // after <cstdio>: it uses FILE and size_t

#include <cstdio>
#include <vector>

namespace qarvel {
namespace {

// The build must expose the 6b API, version 62; a library with another API version fails to
// compile here instead of at run time.
static_assert(JPEG_LIB_VERSION == 62, "the 6b API");

TEST(JpegTest, DecodesWhatItEncodes) {
  constexpr int kWidth = 120;
  constexpr int kHeight = 34;
  // Interleaved RGB, three bytes per pixel, rows from top to bottom, the same layout the decoder
  // writes back into decoded.
  std::vector<unsigned char> pixels(kWidth * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      unsigned char* p = &pixels[(y * kWidth + x) * 3];
      // A red ramp across and a green ramp down: x up to 119 gives red up to 238, y up to 33 gives
      // green up to 231, so no value wraps past 255.
      p[0] = static_cast<unsigned char>(x * 2);
      p[1] = static_cast<unsigned char>(y * 7);
      p[2] = 128;
    }

  unsigned char* encoded = nullptr;
  unsigned long encoded_size = 0;
  {
    jpeg_compress_struct compress;
    jpeg_error_mgr errors;
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    // The memory destination allocates the output buffer itself and sets encoded and encoded_size
    // when compression finishes; the buffer is released with free after decoding.
    jpeg_mem_dest(&compress, &encoded, &encoded_size);
    compress.image_width = kWidth;
    compress.image_height = kHeight;
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compress);
    // Quality 95 keeps the loss small enough for the per-byte bound checked at the end.
    jpeg_set_quality(&compress, 95, TRUE);
    jpeg_start_compress(&compress, TRUE);
    while (compress.next_scanline < compress.image_height) {
      // One row per call; next_scanline counts rows written so far, so row 5 starts at byte 5 *
      // 120 * 3 = 1800.
      JSAMPROW row = &pixels[compress.next_scanline * kWidth * 3];
      jpeg_write_scanlines(&compress, &row, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
  }
  ASSERT_GT(encoded_size, 0u);

  jpeg_decompress_struct decompress;
  jpeg_error_mgr errors;
  decompress.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decompress);
  jpeg_mem_src(&decompress, encoded, encoded_size);
  // Both sizes are checked before decoding, so the loop below can write into a buffer of exactly
  // kWidth * kHeight * 3 bytes.
  ASSERT_EQ(jpeg_read_header(&decompress, TRUE), JPEG_HEADER_OK);
  EXPECT_EQ(decompress.image_width, static_cast<JDIMENSION>(kWidth));
  EXPECT_EQ(decompress.image_height, static_cast<JDIMENSION>(kHeight));
  jpeg_start_decompress(&decompress);
  std::vector<unsigned char> decoded(kWidth * kHeight * 3);
  while (decompress.output_scanline < decompress.output_height) {
    JSAMPROW row = &decoded[decompress.output_scanline * kWidth * 3];
    jpeg_read_scanlines(&decompress, &row, 1);
  }
  jpeg_finish_decompress(&decompress);
  jpeg_destroy_decompress(&decompress);
  std::free(encoded);

  int worst = 0;
  // worst is the largest difference over every channel byte of every pixel, not an average.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    worst = std::max(worst, std::abs(int{pixels[i]} - int{decoded[i]}));
  EXPECT_LT(worst, 24);  // lossy, but the same picture
}

}  // namespace
}  // namespace qarvel
