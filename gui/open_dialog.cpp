/*
 * Asks the backend for a path and keeps it, and holds the pure helpers that the backend's own
 * chooser is placed, sized and worded with. In Execute() the default extension is applied first,
 * then the UTF-16 length is checked, and only then is the path stored.
 */
#include "gui/open_dialog.h"

#include "base/utf16.h"
#include "gui/application.h"
#include "gui/backend.h"
#include "gui/box.h"
#include "gui/density.h"

namespace qarvel {

TOpenDialog::TOpenDialog(TForm& owner, std::string name) : owner_(owner), name_(std::move(name)) {}

void TOpenDialog::SetFilter(std::string description, std::string pattern) {
  filter_description_ = std::move(description);
  filter_pattern_ = std::move(pattern);
}

std::string TOpenDialog::FilterLabel() const {
  return filter_description_ + " (" + filter_pattern_ + ")";
}

bool TOpenDialog::Execute() {
  std::optional<std::string> chosen;
  {
    // The modal scope closes before the answer is checked, so modal state ends even when the
    // choice is then refused.
    const TApplication::TModal modal(Application(), TKeySurface::kDialog);
    chosen = Backend().ExecuteOpenDialog(*this);
  }
  // An empty answer counts as a cancel. The extension is added before the length check, so with
  // "xml" the path "/data/new" is measured as "/data/new.xml".
  if (!chosen || chosen->empty()) return false;
  std::string path = ApplyDefaultExtension(*chosen, default_ext_);
  if (Utf16Length(path) > kMaxPath) return false;
  // This is the only write to file_name_, after every check, so each false return leaves it as it
  // was.
  file_name_ = std::move(path);
  return true;
}

std::string ApplyDefaultExtension(std::string_view path, std::string_view extension) {
  std::string result(path);
  if (extension.empty()) return result;
  const std::size_t name_start = path.find_last_of("/\\");
  const std::string_view name =
      name_start == std::string_view::npos ? path : path.substr(name_start + 1);
  // A dot anywhere in the last name, even a leading one as in ".profile", keeps the path. So does
  // an empty last name, as in "/data/".
  if (name.empty() || name.find('.') != std::string_view::npos) return result;
  result += '.';
  result += extension;
  return result;
}

TChooserMeasures ChooserMeasures(int dots_per_inch) {
  auto scaled = [dots_per_inch](int design) { return ScaledToDensity(design, dots_per_inch); };
  return {{scaled(490), scaled(380)}, scaled(16), scaled(10)};
}

TRect RoomForLeftLabel(const TRect& widget, int label_width, int margin) {
  // margin / 2 rounds down. With margin 10 and label 60, 75 pixels are needed, so a widget at 65
  // moves to 75 and loses 10 of its width.
  const int needed = margin + label_width + margin / 2;
  if (needed <= widget.left) return widget;
  const int shift = needed - widget.left;
  return {widget.left + shift, widget.top, widget.width - shift, widget.height};
}

TPlacement PlaceDialog(const TRect& area, TSize dialog) {
  // These are integer halves and thirds: a 600 x 440 dialog on a 1920 x 1040 area goes to (660,
  // 200).
  return {area.left + (area.width - dialog.width) / 2,
          area.top + (area.height - dialog.height) / 3};
}

const TOpenDialogTexts& OpenDialogTexts() {
  static const TOpenDialogTexts texts = {
      .title = "打开",
      .open_button = "打开(O)",
      .file_types = "文件类型(T):",
      .file_name = "文件名(N):",
      .favorites = "收藏夹",
      .add_favorite = "添加到收藏夹",
      .manage_favorites = "整理收藏夹",
      .file_systems = "我的电脑",
      .new_folder_name = "新文件夹的名称:",
      .new_folder = "新建文件夹",
      .preview = "预览",
      .show_hidden = "显示隐藏的文件和文件夹",
      .all_files = "所有文件 (*)",
      .custom_filter = "自定义文件类型",
      .no_such_file = "找不到文件。请检查文件名是否正确。",
      .save = "保存",
      .ok = kSystemOkCaption.data(),
      .cancel = "取消",
  };
  return texts;
}

}  // namespace qarvel
