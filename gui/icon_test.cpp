#include "gui/icon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

TEST(IconTest, TheFileHoldsOne32By32ImageAt32BitsWithItsMask) {
  const std::string ico = ReadIcon();
  ASSERT_GE(ico.size(), 22u);
  EXPECT_EQ(Le(ico, 0, 2), 0u);
  EXPECT_EQ(Le(ico, 2, 2), 1u);  // icon
  EXPECT_EQ(Le(ico, 4, 2), 1u);  // one image
  EXPECT_EQ(Le(ico, 6, 1), 32u);
  EXPECT_EQ(Le(ico, 7, 1), 32u);
  EXPECT_EQ(Le(ico, 12, 2), 32u);  // bits per pixel
  const unsigned size = Le(ico, 14, 4);
  const unsigned offset = Le(ico, 18, 4);
  ASSERT_EQ(offset + size, ico.size());
  EXPECT_EQ(Le(ico, offset, 4), 40u);
  EXPECT_EQ(Le(ico, offset + 4, 4), 32u);
  EXPECT_EQ(Le(ico, offset + 8, 4), 64u);  // colour rows and mask rows
  EXPECT_EQ(Le(ico, offset + 14, 2), 32u);
  // Header, 32 x 32 x 4 colour bytes and 32 mask rows of 4 bytes.
  EXPECT_EQ(size, 40u + 4096u + 128u);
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

TEST(IconTest, OtherBytesAreAReadError) {
  EXPECT_THROW(TIcon::FromIcoBytes(""), EReadError);
  EXPECT_THROW(TIcon::FromIcoBytes(std::string("\0\0\2\0\1\0", 6)), EReadError);
  EXPECT_THROW(TIcon::FromIcoBytes(ReadIcon().substr(0, 200)), EReadError);
}

}  // namespace
}  // namespace qarvel
