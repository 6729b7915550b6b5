// The picture control at the design density and scaled to another: the
// pixels it gives its backend to draw.
#include "gui/image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "gui/form.h"

namespace qarvel {
namespace {

// A graphic of 120 x 34 plain grey pixels.
class TGreyGraphic : public TGraphic {
 public:
  TGreyGraphic() {
    bitmap_.width = 120;
    bitmap_.height = 34;
    bitmap_.rgb.assign(120 * 34 * 3, 0x80);
  }
  const char* ClassName() const override { return "TGreyGraphic"; }
  int Width() const override { return 120; }
  int Height() const override { return 34; }
  void LoadFromData(std::string_view) override {}
  const TBitmap& Bitmap() override { return bitmap_; }

 private:
  TBitmap bitmap_;
};

TEST(ImageTest, ThePictureCoversItsControlAtEveryDensityAsAtTheDesignOne) {
  struct Case {
    int text_height;
    TRect control;
    int width, height;
  };
  // The logo's control (360, 6, 121 x 34) and its picture (120 x 34): the
  // picture's right and bottom edges go where the design's go.
  for (const Case& c :
       {Case{13, {360, 6, 121, 34}, 120, 34}, Case{16, {443, 7, 149, 42}, 148, 42},
        Case{20, {554, 9, 186, 53}, 184, 53}, Case{26, {720, 12, 242, 68}, 240, 68}}) {
    SCOPED_TRACE(c.text_height);
    TForm form("Form");
    TImage* image = form.Create<TImage>("Image1", {360, 6, 121, 34});
    image->Picture().SetGraphic(std::make_unique<TGreyGraphic>());
    form.ScaleForTextHeight(c.text_height);
    EXPECT_EQ(image->Bounds(), c.control);
    const TBitmap* drawn = image->DrawableBitmap();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->width, c.width);
    EXPECT_EQ(drawn->height, c.height);
    EXPECT_EQ(drawn->rgb[drawn->rgb.size() / 2], 0x80);
    // Scaled once: the next draw gets the very same pixels.
    EXPECT_EQ(image->DrawableBitmap(), drawn);
    if (c.text_height == 13) {
      EXPECT_EQ(drawn, &image->Picture().Graphic()->Bitmap());
    }
  }
}

}  // namespace
}  // namespace qarvel
