// The icon file: a 6-byte directory header, 16-byte entries, and per image a
// BITMAPINFOHEADER whose height counts the colour rows and the mask rows
// together, the colour rows bottom-up (BGRA), then the 1-bit AND mask rows,
// each padded to 4 bytes.
#include "gui/icon.h"

#include <cstddef>

#include "gui/failure.h"

namespace qarvel {

namespace {

// The directory header takes 6 bytes, so entry i starts at 6 + 16 * i.
constexpr std::size_t kFirstEntry = 6;
constexpr std::size_t kEntrySize = 16;

// Reads `size` bytes at `offset` as a little-endian unsigned value, taking the last byte first and
// shifting it up: bytes 0x20 0x00 give 32. Any read that would run past the end throws EReadError,
// so every caller's offsets are bounds-checked here.
std::uint32_t ReadLe(std::string_view bytes, std::size_t offset, int size) {
  if (offset + size > bytes.size()) throw EReadError();
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  }
  return value;
}

// The directory entry of the 32 x 32 image at 32 bits per pixel, else the
// first entry.
std::size_t EntryOf32By32(std::string_view ico) {
  // A count larger than the entries present throws on the first entry that lies past the end.
  const std::uint32_t count = ReadLe(ico, 4, 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = kFirstEntry + kEntrySize * static_cast<std::size_t>(i);
    // An entry holds the width at +0, the height at +1 and the bits per pixel at +6.
    if (ReadLe(ico, entry, 1) == 32 && ReadLe(ico, entry + 1, 1) == 32 &&
        ReadLe(ico, entry + 6, 2) == 32)
      return entry;
  }
  return kFirstEntry;
}

}  // namespace

TIcon TIcon::FromIcoBytes(std::string_view ico) {
  // The header is reserved 0, type 1 (icon), and at least one image.
  if (ReadLe(ico, 0, 2) != 0 || ReadLe(ico, 2, 2) != 1 || ReadLe(ico, 4, 2) < 1) {
    throw EReadError();
  }
  const std::size_t image = ReadLe(ico, EntryOf32By32(ico) + 12, 4);
  const std::uint32_t header_size = ReadLe(ico, image, 4);
  const auto width = static_cast<std::int32_t>(ReadLe(ico, image + 4, 4));
  const auto double_height = static_cast<std::int32_t>(ReadLe(ico, image + 8, 4));
  const std::uint32_t bit_count = ReadLe(ico, image + 14, 2);
  const std::uint32_t compression = ReadLe(ico, image + 16, 4);
  // The header's height covers both the colour rows and the mask rows, so it must be even and its
  // half is the image height.
  if (header_size < 40 || width <= 0 || width > 256 || double_height <= 0 ||
      double_height % 2 != 0 || double_height / 2 > 256 || bit_count != 32 || compression != 0) {
    throw EReadError();
  }
  const int height = double_height / 2;
  const std::size_t colour_row = static_cast<std::size_t>(width) * 4;
  // Each mask row is one bit per pixel, rounded up to whole 32-bit words: widths 16 and 32 both
  // take 4 bytes, and 33 takes 8.
  const std::size_t mask_row = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  const std::size_t colours = image + header_size;
  const std::size_t mask = colours + colour_row * height;
  // A single check covers every colour and mask byte, so the loop below reads through raw pointers
  // without further bounds checks.
  if (mask + mask_row * height > ico.size()) throw EReadError();

  TIcon icon;
  icon.ico_ = std::string(ico);
  icon.width_ = width;
  icon.height_ = height;
  icon.rgba_.resize(colour_row * height);
  for (int y = 0; y < height; ++y) {
    // The file stores rows bottom-up, so output row y comes from file row height - 1 - y.
    const std::size_t source_row = static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const auto* bgra = reinterpret_cast<const unsigned char*>(ico.data()) + colours +
                         source_row * colour_row + x * 4;
      const auto mask_byte = static_cast<unsigned char>(ico[mask + source_row * mask_row + x / 8]);
      // Mask bits run from the most significant bit: x = 0 is bit 7 of its byte.
      const bool transparent = (mask_byte >> (7 - x % 8)) & 1;
      std::uint8_t* out = &icon.rgba_[(static_cast<std::size_t>(y) * width + x) * 4];
      out[0] = bgra[2];
      out[1] = bgra[1];
      out[2] = bgra[0];
      out[3] = transparent ? 0 : bgra[3];
    }
  }
  return icon;
}

std::string_view TIcon::FirstImage() const {
  // A default icon has no bytes, so it returns empty here. The test below is written as bytes >
  // size - offset so that offset + bytes cannot overflow.
  if (ico_.size() < kFirstEntry + kEntrySize) return {};
  const std::uint32_t bytes = ReadLe(ico_, kFirstEntry + 8, 4);
  const std::uint32_t offset = ReadLe(ico_, kFirstEntry + 12, 4);
  if (offset > ico_.size() || bytes > ico_.size() - offset) return {};
  return std::string_view(ico_).substr(offset, bytes);
}

}  // namespace qarvel
