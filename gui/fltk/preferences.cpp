// FLTK 1.3 keeps its options in preference files and writes them back: the
// first time a widget asks for an option (Fl::option, as soon as a window is
// shown) it reads them and writes ~/.fltk/fltk.org/fltk.prefs (as root also
// /etc/fltk/fltk.org/fltk.prefs), and its file chooser writes
// filechooser.prefs beside it each time one is made. They stay after the
// package is removed, and the program keeps nothing between runs. FLTK 1.3
// has no switch for them (1.4's Fl_Preferences::file_access is one), so the
// options here take FLTK's own defaults as read, and the chooser's
// preferences are a file that keeps nothing, /dev/null. Both members are
// private: an explicit instantiation, to which the language applies no access
// check, names them.
#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Preferences.H>

#include "gui/fltk/internal.h"

namespace qarvel::fltk {

namespace {

// Get(Tag{}) gives the pointer that Grant was instantiated with.
template <class Tag, typename Tag::type Pointer>
struct Grant {
  friend typename Tag::type Get(Tag) { return Pointer; }
};

struct OptionsRead {
  using type = unsigned char*;
  friend type Get(OptionsRead);
};
struct Options {
  using type = unsigned char (*)[Fl::OPTION_LAST];
  friend type Get(Options);
};
struct ChooserPreferences {
  using type = Fl_Preferences**;
  friend type Get(ChooserPreferences);
};

template struct Grant<OptionsRead, &Fl::options_read_>;
template struct Grant<Options, &Fl::options_>;
template struct Grant<ChooserPreferences, &Fl_File_Chooser::prefs_>;

}  // namespace

void KeepNoPreferences() {
  unsigned char(&options)[Fl::OPTION_LAST] = *Get(Options{});
  options[Fl::OPTION_ARROW_FOCUS] = 0;
  options[Fl::OPTION_VISIBLE_FOCUS] = 1;
  options[Fl::OPTION_DND_TEXT] = 1;
  options[Fl::OPTION_SHOW_TOOLTIPS] = 1;
  options[Fl::OPTION_FNFC_USES_GTK] = 1;
  *Get(OptionsRead{}) = 1;
  Fl_Preferences*& chooser = *Get(ChooserPreferences{});
  // Read from and written to nothing: the file's name is the path itself
  // when no application is named.
  if (chooser == nullptr) chooser = new Fl_Preferences("/dev/null", "fltk.org", nullptr);
}

}  // namespace qarvel::fltk
