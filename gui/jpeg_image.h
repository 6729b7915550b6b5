// The JPEG picture kind, decoded by IJG libjpeg (6b API, library version 62).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gui/picture.h"

namespace qarvel {

/// A JPEG graphic. Loading keeps the data and reads only its header (width
/// and height); the pixels are decoded at full size the first time Bitmap()
/// is called, once, and kept. Decoder errors are thrown as EJPEG with the
/// library's message code ("JPEG error #<code>").
class TJPEGImage : public TGraphic {
 public:
  static constexpr const char* kClassName = "TJPEGImage";

  const char* ClassName() const override { return kClassName; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void LoadFromData(std::string_view data) override;
  const TBitmap& Bitmap() override;

  /// Whether the pixels have been decoded yet.
  bool Decoded() const { return bitmap_.has_value(); }

 private:
  std::string data_;
  int width_ = 0;
  int height_ = 0;
  std::optional<TBitmap> bitmap_;
};

/// Registers TJPEGImage under "jpeg" and "jpg", both "JPEG Image File".
void RegisterJpegImage();

}  // namespace qarvel
