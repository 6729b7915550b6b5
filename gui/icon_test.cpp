#include "gui/icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "gui/failure.h"

namespace qarvel {
namespace {

std::string ReadIcon() {
  std::ifstream in(QARVEL_RES_DIR "/qarvel.ico", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

unsigned Le(const std::string& bytes, std::size_t offset, int size) {
  unsigned value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// The images at 16, 24, 32 and 48 pixels are bitmaps of 32 bits per pixel
// with their masks, the 256 one (0 in the entry) a PNG; they fill the file.
TEST(IconTest, TheFileHoldsTheIconAt16To256Pixels) {
  const std::string ico = ReadIcon();
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(Le(ico, 0, 2), 0u);
  EXPECT_EQ(Le(ico, 2, 2), 1u);  // icon
  const unsigned count = Le(ico, 4, 2);
  ASSERT_GE(ico.size(), 6u + 16u * count);
  std::vector<unsigned> sizes;
  std::size_t end = 6 + 16 * count;
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const unsigned size = Le(ico, entry, 1) == 0 ? 256 : Le(ico, entry, 1);
    sizes.push_back(size);
    EXPECT_EQ(Le(ico, entry + 1, 1), size % 256) << size;
    EXPECT_EQ(Le(ico, entry + 6, 2), 32u) << size;  // bits per pixel
    const unsigned bytes = Le(ico, entry + 8, 4);
    const unsigned offset = Le(ico, entry + 12, 4);
    ASSERT_EQ(offset, end) << size;
    ASSERT_LE(offset + bytes, ico.size()) << size;
    end = offset + bytes;
    if (size == 256) {
      EXPECT_EQ(ico.substr(offset, 8), "\x89PNG\r\n\x1a\n");
      continue;
    }
    EXPECT_EQ(Le(ico, offset, 4), 40u) << size;
    EXPECT_EQ(Le(ico, offset + 4, 4), size);
    EXPECT_EQ(Le(ico, offset + 8, 4), 2 * size);  // colour rows and mask rows
    EXPECT_EQ(Le(ico, offset + 14, 2), 32u);
    // Header, the colour bytes and the mask rows of 4 bytes for each 32 pixels.
    EXPECT_EQ(bytes, 40u + size * size * 4 + (size + 31) / 32 * 4 * size) << size;
  }
  EXPECT_EQ(end, ico.size());
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<unsigned>{16, 24, 32, 48, 256}));
}

TEST(IconTest, ReadsPixelsAndMask) {
  const TIcon icon = TIcon::FromIcoBytes(ReadIcon());
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  ASSERT_EQ(icon.Rgba().size(), 32u * 32u * 4u);
  EXPECT_EQ(icon.Rgba()[3], 0);  // the corner is masked out
  const std::size_t centre = (16 * 32 + 16) * 4;
  EXPECT_EQ(icon.Rgba()[centre + 3], 255);
}

TEST(IconTest, TakesThe32By32ImageWhereverItsEntryIs) {
  // The 32 x 32 entry moved behind the 16 x 16 one; the images stay put.
  std::string ico = ReadIcon();
  ASSERT_EQ(Le(ico, 6 + 16, 1), 16u);
  const std::string first = ico.substr(6, 16);
  ico.replace(6, 16, ico.substr(6 + 16, 16));
  ico.replace(6 + 16, 16, first);
  const TIcon icon = TIcon::FromIcoBytes(ico);
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Rgba(), TIcon::FromIcoBytes(ReadIcon()).Rgba());
}

TEST(IconTest, TheFirstImageIsWhereItsEntrySaysAndNothingWhenItLiesOutside) {
  std::string ico = ReadIcon();
  const TIcon icon = TIcon::FromIcoBytes(ico);
  const unsigned bytes = Le(ico, 6 + 8, 4);
  const unsigned offset = Le(ico, 6 + 12, 4);
  EXPECT_EQ(icon.FirstImage(), std::string_view(ico).substr(offset, bytes));
  EXPECT_EQ(icon.FirstImage().size(), bytes);

  // The first image said to reach one byte past the end of the file: the
  // pixels still read (the entry's size is not theirs), the first image is none.
  const std::size_t past_end = ico.size() - offset + 1;
  for (int i = 0; i < 4; ++i) ico[6 + 8 + i] = static_cast<char>((past_end >> (8 * i)) & 0xFF);
  EXPECT_TRUE(TIcon::FromIcoBytes(ico).FirstImage().empty());
  EXPECT_TRUE(TIcon().FirstImage().empty());
}

TEST(IconTest, OtherBytesAreAReadError) {
  EXPECT_THROW(TIcon::FromIcoBytes(""), EReadError);
  EXPECT_THROW(TIcon::FromIcoBytes(std::string("\0\0\2\0\1\0", 6)), EReadError);
  EXPECT_THROW(TIcon::FromIcoBytes(ReadIcon().substr(0, 200)), EReadError);
}

}  // namespace
}  // namespace qarvel
