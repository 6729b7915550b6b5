// The file-open dialog.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "gui/object.h"
#include "gui/rect.h"

namespace qarvel {

class TForm;

/// The system's dialog for choosing one file to open, owned by a form and
/// living as long as it. It remembers the path chosen last (FileName) and
/// offers it again as the initial file name on each opening.
class TOpenDialog : public TObject {
 public:
  /// A chosen path can hold at most this many characters, counted in UTF-16
  /// as the system's dialog counts them (a buffer of 260 with its
  /// terminating zero).
  static constexpr std::size_t kMaxPath = 259;

  TOpenDialog(TForm& owner, std::string name);

  TForm& Owner() const { return owner_; }
  const std::string& Name() const { return name_; }

  /// One filter entry: its description and its pattern (such as "*.xml"),
  /// selected when the dialog opens.
  const std::string& FilterDescription() const { return filter_description_; }
  const std::string& FilterPattern() const { return filter_pattern_; }
  void SetFilter(std::string description, std::string pattern);
  /// The filter as a list of file types shows it: "description (pattern)".
  std::string FilterLabel() const;
  /// Appended, after a ".", to a chosen name that has no extension. Empty
  /// means none.
  const std::string& DefaultExt() const { return default_ext_; }
  void SetDefaultExt(std::string extension) { default_ext_ = std::move(extension); }
  /// The path chosen last; empty before the first choice.
  const std::string& FileName() const { return file_name_; }

  /// Shows the dialog modally over its owner form (TApplication::TModal):
  /// one file; no existence check of the file or its folder; the read-only
  /// box hidden; resizable; no title or initial folder of its own; placed by
  /// PlaceDialog on the work area of the owner's monitor.
  /// Returns true with FileName() set to the full path of the choice (the
  /// default extension applied). Returns false, changing nothing, when the
  /// user cancels, the dialog fails, or the path is longer than kMaxPath.
  bool Execute();

 private:
  TForm& owner_;
  std::string name_;
  std::string filter_description_;
  std::string filter_pattern_;
  std::string default_ext_;
  std::string file_name_;
};

/// `path` with "." and `extension` appended when its last name has no
/// extension (no "." after the last "/" or "\"), else unchanged; unchanged too
/// when `extension` is empty.
std::string ApplyDefaultExtension(std::string_view path, std::string_view extension);

/// A window's top-left corner on the screen.
struct TPlacement {
  int left = 0;
  int top = 0;
  friend bool operator==(const TPlacement&, const TPlacement&) = default;
};
/// Where a dialog of `dialog` size goes on a monitor's work area `area`:
/// horizontally centred, with one third of the remaining height above it and
/// two thirds below. Coordinates may be negative when the dialog is larger
/// than the area.
TPlacement PlaceDialog(const TRect& area, TSize dialog);

/// The measures of an open dialog of the backend's own (where the system has
/// none that can be placed and take names of files that do not exist) at
/// `dots_per_inch`: designed at 96 dots per inch (490 x 380 pixels, scroll
/// bars of 16, a margin of 10 for a label left of its widget) and scaled as
/// the windows are (ScaledToDensity). Its widgets' places scale by the same
/// rule (ScaleEdges by TextHeightAt against kDesignTextHeight).
struct TChooserMeasures {
  TSize size;
  int scrollbar = 0;
  int label_margin = 0;
  friend bool operator==(const TChooserMeasures&, const TChooserMeasures&) = default;
};
TChooserMeasures ChooserMeasures(int dots_per_inch);

/// Where a widget whose label, `label_width` wide, is drawn left of it goes:
/// where it is when the label fits between `margin` from the window's edge
/// and half that from the widget; else narrowed from the left by the room
/// the label lacks.
TRect RoomForLeftLabel(const TRect& widget, int label_width, int margin);

/// What a dialog of the backend's own (where the system has none that can
/// be placed and take names of files that do not exist) shows: the words of
/// the system's open dialog and shell on a Chinese system, with the keyboard
/// cues hidden as the system shows them until Alt is pressed; the few that
/// the system's dialog has no counterpart for are worded in the same manner.
/// "(*)" in `all_files` is the pattern that a chooser reads from it.
struct TOpenDialogTexts {
  const char* title;  ///< The system's standard title for opening a file.
  const char* open_button;
  const char* file_types;
  const char* file_name;
  const char* favorites;
  const char* add_favorite;
  const char* manage_favorites;
  const char* file_systems;
  const char* new_folder_name;
  const char* new_folder;
  const char* preview;
  const char* show_hidden;
  const char* all_files;
  const char* custom_filter;
  const char* no_such_file;
  const char* save;
  const char* ok;
  const char* cancel;
};
const TOpenDialogTexts& OpenDialogTexts();

}  // namespace qarvel
