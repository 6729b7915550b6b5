// An icon read from the bytes of a Windows icon file (.ico).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qarvel {

/// The 32 x 32 image of an icon file at 32 bits per pixel (the first image
/// when the file has no such entry), which must be an uncompressed bitmap
/// with its 1-bit mask; the file's other images may be of any kind. Keeps the file's bytes (a
/// backend may hand them to the system as they are) and the pixels as straight RGBA, rows top-down;
/// a pixel that the mask marks transparent gets alpha 0.
class TIcon {
 public:
  TIcon() = default;
  /// Throws EReadError when `ico` is not such a file.
  static TIcon FromIcoBytes(std::string_view ico);

  bool Empty() const { return width_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// 4 * Width() * Height() bytes: red, green, blue, alpha.
  const std::vector<std::uint8_t>& Rgba() const { return rgba_; }
  const std::string& IcoBytes() const { return ico_; }
  /// The bytes of the file's first image, as its directory entry places
  /// them (what the system makes an icon of); empty when they lie outside the
  /// file.
  std::string_view FirstImage() const;

 private:
  std::string ico_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace qarvel
