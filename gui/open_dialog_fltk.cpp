// The open dialog: FLTK's own file chooser, which lets the program place it
// and accept names of files that do not exist.
#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Window.H>
#include <FL/filename.H>

#include <string>

#include "gui/parts_fltk.h"

namespace qarvel::fltk {

std::optional<std::string> ExecuteOpenDialog(const TOpenDialog& dialog) {
  try {
    std::string filter = dialog.FilterDescription() + " (" + dialog.FilterPattern() + ")";
    // CREATE: neither the file nor its folder has to exist.
    Fl_File_Chooser chooser(".", filter.c_str(), Fl_File_Chooser::CREATE, "Open");
    chooser.preview(0);
    chooser.filter_value(0);
    if (!dialog.FileName().empty()) chooser.value(dialog.FileName().c_str());

    const ScreenArea area = MonitorOf(dialog.Owner());
    chooser.show();
    if (Fl_Window* window = Fl::modal()) {
      const TPlacement place =
          PlaceDialog(area.left, area.top, area.width, area.height, window->w(), window->h());
      window->position(place.left, place.top);
    }
    while (chooser.shown()) Fl::wait();

    const char* chosen = chooser.value();
    if (chooser.count() < 1 || chosen == nullptr || *chosen == '\0') return std::nullopt;
    char absolute[FL_PATH_MAX];
    fl_filename_absolute(absolute, sizeof absolute, chosen);
    return std::string(absolute);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace qarvel::fltk
