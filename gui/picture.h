// Pictures: the graphic kinds, registered by file extension, and the picture
// that holds one graphic.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/object.h"

namespace qarvel {

/// Decoded pixels: 24 bits per pixel, red, green, blue, rows top-down with no
/// padding (3 * width bytes per row).
struct TBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

/// One picture kind's graphic. Loading reads what the kind needs to know its
/// size; Bitmap() gives the pixels, decoded by the kind when it chooses.
class TGraphic : public TObject {
 public:
  /// The kind's class name, as the stored picture field names it.
  virtual const char* ClassName() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  /// Takes the graphic's stored data. Throws the kind's failure when the data
  /// cannot be read.
  virtual void LoadFromData(std::string_view data) = 0;
  /// The pixels at full size. Throws the kind's failure when decoding fails.
  virtual const TBitmap& Bitmap() = 0;
};

/// Makes an empty graphic of one kind.
using TGraphicFactory = std::unique_ptr<TGraphic> (*)();

/// The registered picture kinds. One table serves the process (Current());
/// tests may put another in its place with TScopedPictureFormats.
class TPictureFormats {
 public:
  struct Format {
    std::string extension;  ///< Without the dot, such as "jpg".
    std::string description;
    std::string class_name;
    TGraphicFactory factory = nullptr;
  };

  /// Adds one kind under one file extension. A kind may be registered under
  /// several extensions.
  void Register(std::string_view extension, std::string_view description,
                std::string_view class_name, TGraphicFactory factory);
  /// The factory of the kind with this class name, or null when none is
  /// registered.
  TGraphicFactory FindClass(std::string_view class_name) const;
  const std::vector<Format>& Formats() const { return formats_; }

  static TPictureFormats& Current();

 private:
  friend class TScopedPictureFormats;
  std::vector<Format> formats_;
};

/// Puts `formats` in place of the current table for its lifetime.
class TScopedPictureFormats {
 public:
  explicit TScopedPictureFormats(TPictureFormats& formats);
  ~TScopedPictureFormats();
  TScopedPictureFormats(const TScopedPictureFormats&) = delete;
  TScopedPictureFormats& operator=(const TScopedPictureFormats&) = delete;

 private:
  TPictureFormats* previous_;
};

/// Holds at most one graphic.
class TPicture {
 public:
  /// Registers kind T (which has `static constexpr const char* kClassName`)
  /// in the current table.
  template <class T>
  static void RegisterFileFormat(std::string_view extension, std::string_view description) {
    TPictureFormats::Current().Register(extension, description, T::kClassName,
                                        [] { return std::unique_ptr<TGraphic>(new T()); });
  }

  /// The graphic, or null for an empty picture.
  TGraphic* Graphic() const { return graphic_.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> graphic) { graphic_ = std::move(graphic); }
  bool Empty() const { return graphic_ == nullptr; }

  /// Reads a stored picture of three fields: the kind's class name as a
  /// length-prefixed string (one length byte, then the characters), the data
  /// length as a 32-bit little-endian count, then the data, which goes to
  /// LoadFromData() of the kind found in the current table. A class name that
  /// is not registered leaves the picture empty. Throws EReadError when the
  /// fields end early, and the kind's failure when its data cannot be read.
  void ReadData(std::string_view stored);

  /// The three fields for `graphic_data` of kind `class_name` (at most 255
  /// characters), as ReadData() reads them.
  static std::string MakeData(std::string_view class_name, std::string_view graphic_data);

 private:
  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace qarvel
