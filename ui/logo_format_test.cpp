// The logo's format, read from its bytes: baseline JPEG, JFIF 1.02 with
// square pixels, 120 x 34, three 8-bit components (YCbCr), none subsampled.
#include <gtest/gtest.h>

#include <string>

#include "gui/picture.h"
#include "tests/support/test_files.h"
#include "ui/qarvel_main_picture.h"

namespace qarvel {
namespace {

std::string ReadLogo() { return testing::ReadBytes(QARVEL_RES_DIR "/qarvel_logo.jpg"); }

unsigned Byte(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s.at(i)); }
unsigned Be16(const std::string& s, std::size_t i) { return Byte(s, i) << 8 | Byte(s, i + 1); }

TEST(LogoFormatTest, BaselineJfif102Of120By34WithThreeFullComponents) {
  const std::string jpeg = ReadLogo();
  ASSERT_EQ(Be16(jpeg, 0), 0xFFD8u);  // start of image
  ASSERT_EQ(Be16(jpeg, 2), 0xFFE0u);  // APP0 first
  EXPECT_EQ(jpeg.substr(6, 5), std::string("JFIF\0", 5));
  EXPECT_EQ(Byte(jpeg, 11), 1u);  // version 1.02
  EXPECT_EQ(Byte(jpeg, 12), 2u);
  const unsigned units = Byte(jpeg, 13);
  const unsigned x_density = Be16(jpeg, 14);
  const unsigned y_density = Be16(jpeg, 16);
  EXPECT_EQ(x_density, y_density) << "square pixels";
  EXPECT_GT(x_density, 0u);
  EXPECT_LE(units, 2u);

  // Walk the markers to the frame header.
  std::size_t at = 2;
  int frames = 0;
  while (at + 4 <= jpeg.size() && Byte(jpeg, at) == 0xFF) {
    const unsigned marker = Byte(jpeg, at + 1);
    if (marker == 0xDA) break;  // start of scan
    EXPECT_TRUE(marker < 0xC1 || marker > 0xCF || marker == 0xC4 || marker == 0xCC)
        << "a frame other than baseline: " << std::hex << marker;
    if (marker == 0xC0) {
      ++frames;
      EXPECT_EQ(Byte(jpeg, at + 4), 8u);    // bits per sample
      EXPECT_EQ(Be16(jpeg, at + 5), 34u);   // height
      EXPECT_EQ(Be16(jpeg, at + 7), 120u);  // width
      ASSERT_EQ(Byte(jpeg, at + 9), 3u);    // components
      for (unsigned c = 0; c < 3; ++c) {
        EXPECT_EQ(Byte(jpeg, at + 10 + 3 * c), c + 1);  // Y, Cb, Cr
        EXPECT_EQ(Byte(jpeg, at + 11 + 3 * c), 0x11u);  // 1 x 1: not subsampled
      }
    }
    at += 2 + Be16(jpeg, at + 2);
  }
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(Be16(jpeg, jpeg.size() - 2), 0xFFD9u);  // end of image
}

TEST(LogoFormatTest, TheWindowDefinitionCarriesItAsAThreeFieldPicture) {
  EXPECT_EQ(Image1PictureData(), TPicture::MakeData("TJPEGImage", ReadLogo()));
}

}  // namespace
}  // namespace qarvel
