// The open dialog: FLTK's own file chooser, which lets the program place it
// and accept names of files that do not exist.
#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/filename.H>

#include <string>

#include "gui/fltk/internal.h"

namespace qarvel::fltk {

namespace {

// The chooser turns a relative name in its file-name field into an absolute
// path on every keystroke but leaves the cursor at the start, so the next
// character would land in front of the path. This keeps the cursor after
// what the user typed.
struct FileNameCallback {
  Fl_Callback* original = nullptr;
  void* data = nullptr;
};

void KeepCursorAfterTyping(Fl_Widget* widget, void* data) {
  auto* input = static_cast<Fl_Input*>(widget);
  auto* callback = static_cast<FileNameCallback*>(data);
  const char first = input->value()[0];
  const bool relative = first != '\0' && first != '/';
  const int position = input->position();
  const int size = input->size();
  callback->original(widget, callback->data);
  if (relative && input->value()[0] == '/') {
    input->position(position + input->size() - size);
  }
}

}  // namespace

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
    // The file-name field has the focus: keep its cursor after typed text,
    // and start with the cursor at the end of the offered path.
    FileNameCallback file_name_callback;
    if (auto* input = dynamic_cast<Fl_Input*>(Fl::focus())) {
      file_name_callback = {input->callback(), input->user_data()};
      if (file_name_callback.original != nullptr) {
        input->callback(KeepCursorAfterTyping, &file_name_callback);
      }
      input->position(input->size());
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
