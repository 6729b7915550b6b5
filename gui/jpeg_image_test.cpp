/*
 * Tests TJPEGImage on the 120 x 34 logo read from the resource directory. Loading gives only the
 * header's size, without decoding. The first Bitmap() call decodes all 120 * 34 * 3 RGB bytes, and
 * later calls return the same object. Data that is no JPEG, or that is cut short, throws EJPEG
 * with the library's code. RegisterJpegImage adds two formats to the local `formats` that `scoped`
 * puts in place.
 */
#include "gui/jpeg_image.h"

#include <gtest/gtest.h>

#include "gui/failure.h"
#include "tests/support/test_files.h"

namespace qarvel {
namespace {

std::string ReadLogo() { return testing::ReadBytes(QARVEL_RES_DIR "/qarvel_logo.jpg"); }

TEST(JpegImageTest, LoadingReadsOnlyTheHeader) {
  TJPEGImage image;
  image.LoadFromData(ReadLogo());
  EXPECT_EQ(image.Width(), 120);
  EXPECT_EQ(image.Height(), 34);
  EXPECT_FALSE(image.Decoded());
}

TEST(JpegImageTest, DecodesOnceAtFullSize) {
  TJPEGImage image;
  image.LoadFromData(ReadLogo());
  const TBitmap& first = image.Bitmap();
  EXPECT_TRUE(image.Decoded());
  EXPECT_EQ(first.width, 120);
  EXPECT_EQ(first.height, 34);
  ASSERT_EQ(first.rgb.size(), 120u * 34u * 3u);
  // The same address: the kept bitmap comes back, and nothing is decoded again.
  EXPECT_EQ(&image.Bitmap(), &first);
  // The top-left corner is the logo's pale paper colour.
  EXPECT_GT(first.rgb[0], 200);
  EXPECT_GT(first.rgb[1], 200);
}

TEST(JpegImageTest, DataThatIsNoJpegFailsWithTheLibrarysCode) {
  TJPEGImage image;
  try {
    // LoadFromData reads the header at once, so bad data throws here rather than at the first
    // Bitmap() call.
    image.LoadFromData("not a jpeg at all");
    FAIL() << "no failure";
  } catch (const EJPEG& failure) {
    EXPECT_GT(failure.Code(), 0);
    EXPECT_EQ(std::string(failure.what()), "JPEG error #" + std::to_string(failure.Code()));
  }
}

TEST(JpegImageTest, AHeaderCutShortFails) {
  const std::string logo = ReadLogo();
  TJPEGImage image;
  // Neither 100 bytes of the logo nor an empty string is expected to hold a whole header.
  EXPECT_THROW(image.LoadFromData(logo.substr(0, 100)), EJPEG);
  EXPECT_THROW(image.LoadFromData(""), EJPEG);
}

TEST(JpegImageTest, RegistersUnderBothExtensions) {
  TPictureFormats formats;
  TScopedPictureFormats scoped(formats);
  RegisterJpegImage();
  ASSERT_EQ(formats.Formats().size(), 2u);
  EXPECT_EQ(formats.Formats()[0].extension, "jpeg");
  EXPECT_EQ(formats.Formats()[1].extension, "jpg");
  for (const auto& format : formats.Formats()) {
    EXPECT_EQ(format.description, "JPEG Image File");
    EXPECT_EQ(format.class_name, "TJPEGImage");
  }
  TPicture picture;
  // The picture is built from the class name and the logo bytes, so it depends on the registration
  // above.
  picture.ReadData(TPicture::MakeData("TJPEGImage", ReadLogo()));
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(picture.Graphic()->Width(), 120);
}

}  // namespace
}  // namespace qarvel
