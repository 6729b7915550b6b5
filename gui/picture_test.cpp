/*
 * Tests the stored picture format with a kind that keeps its loaded bytes unchanged. Each test
 * runs against a fresh, empty table put in place of the process's table.
 */
#include "gui/picture.h"

#include <gtest/gtest.h>

#include "gui/failure.h"

namespace qarvel {
namespace {

class TTestGraphic : public TGraphic {
 public:
  static constexpr const char* kClassName = "TTestGraphic";
  const char* ClassName() const override { return kClassName; }
  // The width is the number of bytes loaded, so tests can see exactly what LoadFromData received.
  int Width() const override { return static_cast<int>(data.size()); }
  int Height() const override { return 1; }
  void LoadFromData(std::string_view stored) override { data = stored; }
  const TBitmap& Bitmap() override { return bitmap; }
  std::string data;
  TBitmap bitmap;
};

class PictureTest : public testing::Test {
 protected:
  TPictureFormats formats;
  // This is declared after the table it points to, so the previous table is restored before this
  // one is destroyed.
  TScopedPictureFormats scoped{formats};
};

TEST_F(PictureTest, ReadsTheKindNamedByTheFirstField) {
  TPicture::RegisterFileFormat<TTestGraphic>("tst", "Test");
  TPicture picture;
  picture.ReadData(TPicture::MakeData("TTestGraphic", "abc"));
  ASSERT_FALSE(picture.Empty());
  EXPECT_STREQ(picture.Graphic()->ClassName(), "TTestGraphic");
  EXPECT_EQ(static_cast<TTestGraphic*>(picture.Graphic())->data, "abc");
}

TEST_F(PictureTest, MakesTheThreeFields) {
  // The name takes 10 = 0x0A characters, and 258 = 0x102 is written as 02 01 00 00, which makes 15
  // header bytes.
  EXPECT_EQ(TPicture::MakeData("TJPEGImage", std::string(258, 'x')),
            std::string("\x0ATJPEGImage\x02\x01\x00\x00", 15) + std::string(258, 'x'));
}

TEST_F(PictureTest, UnregisteredKindLeavesThePictureEmpty) {
  TPicture picture;
  picture.SetGraphic(std::make_unique<TTestGraphic>());
  // This table has nothing registered, so the read drops the graphic that was set above.
  picture.ReadData(TPicture::MakeData("TTestGraphic", "abc"));
  EXPECT_TRUE(picture.Empty());
}

TEST_F(PictureTest, TheDataLengthBoundsWhatTheKindGets) {
  TPicture::RegisterFileFormat<TTestGraphic>("tst", "Test");
  TPicture picture;
  picture.ReadData(TPicture::MakeData("TTestGraphic", "abc") + "trailing");
  EXPECT_EQ(static_cast<TTestGraphic*>(picture.Graphic())->data, "abc");
}

TEST_F(PictureTest, FieldsEndingEarlyAreAReadError) {
  TPicture::RegisterFileFormat<TTestGraphic>("tst", "Test");
  const std::string whole = TPicture::MakeData("TTestGraphic", "abcdef");
  // The whole is 1 + 12 + 4 + 6 = 23 bytes. A cut at 0 leaves no length byte, cuts at 5 and 13
  // fall short of the 17 header bytes, and a cut at 22 leaves only 5 of the 6 data bytes.
  for (std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{13}, whole.size() - 1}) {
    TPicture picture;
    EXPECT_THROW(picture.ReadData(whole.substr(0, size)), EReadError) << size;
  }
}

TEST_F(PictureTest, RegistersOneKindUnderSeveralExtensions) {
  TPicture::RegisterFileFormat<TTestGraphic>("tst", "Test File");
  TPicture::RegisterFileFormat<TTestGraphic>("test", "Test File");
  ASSERT_EQ(formats.Formats().size(), 2u);
  EXPECT_EQ(formats.Formats()[1].extension, "test");
  // Lookup is by class name, not by extension, so the two entries resolve to one kind.
  EXPECT_NE(formats.FindClass("TTestGraphic"), nullptr);
  EXPECT_EQ(formats.FindClass("TJPEGImage"), nullptr);
}

}  // namespace
}  // namespace qarvel
