/*
 * Swaps the process's table of picture kinds through one pointer, and reads and writes the stored
 * picture fields. ReadData looks the class name up in whichever table is current when it runs.
 */
#include "gui/picture.h"

#include <cstring>

#include "gui/failure.h"

namespace qarvel {

namespace {
// Returns a reference to the pointer itself, so that TScopedPictureFormats can repoint it. The
// pointer starts at a table that lasts for the whole process.
TPictureFormats*& CurrentFormats() {
  static TPictureFormats process_formats;
  static TPictureFormats* current = &process_formats;
  return current;
}
}  // namespace

void TPictureFormats::Register(std::string_view extension, std::string_view description,
                               std::string_view class_name, TGraphicFactory factory) {
  formats_.push_back(
      {std::string(extension), std::string(description), std::string(class_name), factory});
}

TGraphicFactory TPictureFormats::FindClass(std::string_view class_name) const {
  for (const Format& format : formats_) {
    if (format.class_name == class_name) return format.factory;
  }
  return nullptr;
}

TPictureFormats& TPictureFormats::Current() { return *CurrentFormats(); }

TScopedPictureFormats::TScopedPictureFormats(TPictureFormats& formats)
    : previous_(CurrentFormats()) {
  // Nested scopes must end in the reverse order they began, because each restores only the pointer
  // it saw.
  CurrentFormats() = &formats;
}

TScopedPictureFormats::~TScopedPictureFormats() { CurrentFormats() = previous_; }

void TPicture::ReadData(std::string_view stored) {
  if (stored.empty()) throw EReadError();
  const std::size_t name_length = static_cast<unsigned char>(stored[0]);
  // The header is a length byte, the name and four count bytes. For "TTestGraphic" that makes 1 +
  // 12 + 4 = 17 bytes before the data.
  if (stored.size() < 1 + name_length + 4) throw EReadError();
  const std::string_view class_name = stored.substr(1, name_length);
  const auto* count = reinterpret_cast<const unsigned char*>(stored.data() + 1 + name_length);
  const std::uint32_t data_length =
      count[0] | (count[1] << 8) | (count[2] << 16) | (static_cast<std::uint32_t>(count[3]) << 24);
  const std::string_view rest = stored.substr(1 + name_length + 4);
  if (rest.size() < data_length) throw EReadError();

  const TGraphicFactory factory = TPictureFormats::Current().FindClass(class_name);
  if (factory == nullptr) {
    graphic_.reset();
    return;
  }
  std::unique_ptr<TGraphic> graphic = factory();
  graphic->LoadFromData(rest.substr(0, data_length));
  // The old graphic is replaced only after LoadFromData returns, so a load that throws leaves the
  // picture as it was.
  graphic_ = std::move(graphic);
}

std::string TPicture::MakeData(std::string_view class_name, std::string_view graphic_data) {
  std::string stored;
  stored.push_back(static_cast<char>(class_name.size()));
  stored.append(class_name);
  const auto length = static_cast<std::uint32_t>(graphic_data.size());
  // The count is written lowest byte first, so 258 becomes 02 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) stored.push_back(static_cast<char>(length >> shift));
  stored.append(graphic_data);
  return stored;
}

}  // namespace qarvel
