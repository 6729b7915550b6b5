// The open dialog: FLTK's own file chooser, which lets the program place it
// and accept names of files that do not exist. It shows the class library's
// texts (OpenDialogTexts), draws in the window's font (MainWindowFont) and
// scales with the display's density like the program's own windows.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <FL/filename.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <functional>
#include <string>
#include <vector>

#include "gui/box.h"
#include "gui/density.h"
#include "gui/fltk/internal.h"

namespace qarvel::fltk {

namespace {

// The chooser keeps its texts in static members, and the buttons of its
// question boxes in fl_ok and fl_cancel, and reads them when it is made.
void SetTexts() {
  const TOpenDialogTexts& texts = OpenDialogTexts();
  Fl_File_Chooser::show_label = texts.file_types;
  Fl_File_Chooser::filename_label = texts.file_name;
  Fl_File_Chooser::favorites_label = texts.favorites;
  Fl_File_Chooser::add_favorites_label = texts.add_favorite;
  Fl_File_Chooser::manage_favorites_label = texts.manage_favorites;
  Fl_File_Chooser::filesystems_label = texts.file_systems;
  Fl_File_Chooser::new_directory_label = texts.new_folder_name;
  Fl_File_Chooser::new_directory_tooltip = texts.new_folder;
  Fl_File_Chooser::preview_label = texts.preview;
  Fl_File_Chooser::hidden_label = texts.show_hidden;
  Fl_File_Chooser::all_files_label = texts.all_files;
  Fl_File_Chooser::custom_filter_label = texts.custom_filter;
  Fl_File_Chooser::existing_file_label = texts.no_such_file;
  Fl_File_Chooser::save_label = texts.save;
  fl_ok = texts.ok;
  fl_cancel = texts.cancel;
}

// The size of FLTK's widgets that set none of their own, for the chooser's
// other windows (its favourites and question boxes), while it lives.
class TScopedNormalSize {
 public:
  explicit TScopedNormalSize(int size) : previous_(FL_NORMAL_SIZE) { FL_NORMAL_SIZE = size; }
  ~TScopedNormalSize() { FL_NORMAL_SIZE = previous_; }
  TScopedNormalSize(const TScopedNormalSize&) = delete;
  TScopedNormalSize& operator=(const TScopedNormalSize&) = delete;

 private:
  Fl_Fontsize previous_;
};

// The chooser's window, which it does not show before show(): a widget
// given to add_extra() is put into it, and taken out again.
Fl_Window* ChooserWindow(Fl_File_Chooser& chooser) {
  Fl_Group* current = Fl_Group::current();
  Fl_Group::current(nullptr);
  Fl_Box probe(0, 0, 0, 0);
  Fl_Group::current(current);
  chooser.add_extra(&probe);
  Fl_Window* window = probe.window();
  chooser.add_extra(nullptr);
  return window;
}

void ForEachDescendant(Fl_Group& group, const std::function<void(Fl_Widget&)>& visit) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget& child = *group.child(i);
    visit(child);
    if (Fl_Group* inner = child.as_group()) ForEachDescendant(*inner, visit);
  }
}

// Every text of the window in `font`, plain (the chooser draws some bold).
void ApplyFont(Fl_Window& window, FontChoice font) {
  ForEachDescendant(window, [font](Fl_Widget& widget) {
    widget.labelfont(font.face);
    widget.labelsize(font.size);
    if (auto* input = dynamic_cast<Fl_Input_*>(&widget)) {
      input->textfont(font.face);
      input->textsize(font.size);
    } else if (auto* menu = dynamic_cast<Fl_Menu_*>(&widget)) {
      menu->textfont(font.face);
      menu->textsize(font.size);
    } else if (auto* browser = dynamic_cast<Fl_Browser_*>(&widget)) {
      browser->textfont(font.face);
      browser->textsize(font.size);
    }
  });
}

// The window's layout, designed at 96 dots per inch, at the display's
// density (ChooserMeasures, ScaleEdges): each widget's edges are scaled where
// they stand (a group's resize would move its children by its own rules),
// then the groups learn their new sizes for later resizing.
void ScaleLayout(Fl_Window& window, const TChooserMeasures& measures, int text_height) {
  struct Place {
    Fl_Widget* widget;
    int x, y, w, h;
  };
  std::vector<Place> places;
  ForEachDescendant(window, [&places](Fl_Widget& widget) {
    places.push_back({&widget, widget.x(), widget.y(), widget.w(), widget.h()});
  });
  for (const Place& place : places) {
    const TRect scaled =
        ScaleEdges({place.x, place.y, place.w, place.h}, text_height, kDesignTextHeight);
    place.widget->Fl_Widget::resize(scaled.left, scaled.top, scaled.width, scaled.height);
    if (auto* browser = dynamic_cast<Fl_Browser_*>(place.widget)) {
      browser->scrollbar_size(measures.scrollbar);
    }
  }
  window.Fl_Widget::resize(window.x(), window.y(), measures.size.width, measures.size.height);
  for (const Place& place : places) {
    if (Fl_Group* group = place.widget->as_group()) group->init_sizes();
  }
  window.init_sizes();
  window.size_range(window.w(), window.h());
}

// A label drawn outside, to the left of its widget (the file types' list),
// keeps its room (RoomForLeftLabel).
void FitLeftLabels(Fl_Window& window, int margin) {
  ForEachDescendant(window, [margin](Fl_Widget& widget) {
    if (widget.label() == nullptr || widget.align() != FL_ALIGN_LEFT) return;
    fl_font(widget.labelfont(), widget.labelsize());
    const TRect place = RoomForLeftLabel({widget.x(), widget.y(), widget.w(), widget.h()},
                                         static_cast<int>(fl_width(widget.label()) + 0.5), margin);
    if (place.left == widget.x()) return;
    widget.resize(place.left, place.top, place.width, place.height);
    if (Fl_Group* parent = widget.parent()) parent->init_sizes();
  });
}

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
  const FontChoice font = ChooseFont(MainWindowFont());
  SetTexts();
  TScopedNormalSize normal_size(font.size);
  fl_message_font(font.face, font.size);
  Fl_Tooltip::font(font.face);
  Fl_Tooltip::size(font.size);

  const std::string filter = dialog.FilterLabel();
  // CREATE: neither the file nor its folder has to exist.
  Fl_File_Chooser chooser(".", filter.c_str(), Fl_File_Chooser::CREATE, OpenDialogTexts().title);
  chooser.ok_label(OpenDialogTexts().open_button);
  if (Fl_Window* window = ChooserWindow(chooser)) {
    const int dots_per_inch = DotsPerInch();
    const TChooserMeasures measures = ChooserMeasures(dots_per_inch);
    ScaleLayout(*window, measures, TextHeightAt(dots_per_inch));
    ApplyFont(*window, font);
    FitLeftLabels(*window, measures.label_margin);
  }
  // Without the preview the file list takes the whole (scaled) width.
  chooser.preview(0);
  chooser.filter_value(0);
  if (!dialog.FileName().empty()) chooser.value(dialog.FileName().c_str());

  const TRect area = MonitorOf(&dialog.Owner());
  chooser.show();
  if (Fl_Window* window = Fl::modal()) {
    const TPlacement place = PlaceDialog(area, {window->w(), window->h()});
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
}

}  // namespace qarvel::fltk
