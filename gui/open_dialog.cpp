#include "gui/open_dialog.h"

#include "gui/backend.h"

namespace qarvel {

TOpenDialog::TOpenDialog(TForm& owner, std::string name) : owner_(owner), name_(std::move(name)) {}

void TOpenDialog::SetFilter(std::string description, std::string pattern) {
  filter_description_ = std::move(description);
  filter_pattern_ = std::move(pattern);
}

bool TOpenDialog::Execute() {
  std::optional<std::string> chosen = Backend().ExecuteOpenDialog(*this);
  if (!chosen || chosen->empty()) return false;
  std::string path = ApplyDefaultExtension(*chosen, default_ext_);
  if (path.size() > kMaxPath) return false;
  file_name_ = std::move(path);
  return true;
}

std::string ApplyDefaultExtension(std::string_view path, std::string_view extension) {
  std::string result(path);
  if (extension.empty()) return result;
  const std::size_t name_start = path.find_last_of("/\\");
  const std::string_view name =
      name_start == std::string_view::npos ? path : path.substr(name_start + 1);
  if (name.empty() || name.find('.') != std::string_view::npos) return result;
  result += '.';
  result += extension;
  return result;
}

TPlacement PlaceDialog(const TRect& area, TSize dialog) {
  return {area.left + (area.width - dialog.width) / 2,
          area.top + (area.height - dialog.height) / 3};
}

}  // namespace qarvel
