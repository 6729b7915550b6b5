// The fonts of the FLTK backend and the display's density: the faces named
// for the class library's fonts, the density that the desktop or the X
// server gives, and the extent of a text as a label draws it.
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "gui/density.h"
#include "gui/fltk/internal.h"

namespace qarvel::fltk {

namespace {

// Xft.dpi in the resource database that the display was opened with (the
// root window's RESOURCE_MANAGER, as xrdb and the desktops set it).
std::optional<double> ResourceDotsPerInch() {
  const char* resources = XResourceManagerString(fl_display);
  if (resources == nullptr) return std::nullopt;
  XrmInitialize();
  const XrmDatabase database = XrmGetStringDatabase(resources);
  std::optional<double> dpi;
  char* type = nullptr;
  XrmValue value = {};
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    char* end = nullptr;
    const double read = std::strtod(value.addr, &end);
    if (end != value.addr) dpi = read;
  }
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace

int DotsPerInch() {
  float horizontal = 0;
  float vertical = 0;
  Fl::screen_dpi(horizontal, vertical);
  return DisplayDotsPerInch(ResourceDotsPerInch(), vertical);
}

FontChoice ChooseFont(const TFont& font) {
  static std::map<std::string, int> faces;
  auto found = faces.find(font.name);
  if (found == faces.end()) {
    // Four faces in a row, plain, bold, italic and both, as FLTK's own
    // families are numbered: widgets that draw some text bold add FL_BOLD.
    const int face = FL_FREE_FONT + 4 * static_cast<int>(faces.size());
    // Fontconfig takes the first family of the list that it has; the sans
    // faces after the named one can draw Chinese text.
    const std::string families = font.name + "," + kChineseFamilies;
    static std::map<int, std::string> names;
    const char styles[] = {' ', 'B', 'I', 'P'};
    for (int style = 0; style < 4; ++style) {
      names[face + style] = styles[style] + families;
      Fl::set_font(face + style, names[face + style].c_str());
    }
    found = faces.emplace(font.name, face).first;
  }
  return {found->second + (font.bold ? FL_BOLD : 0), CharacterHeight(font)};
}

TTextExtent TextExtent(const TFont& font, std::string_view text) {
  const FontChoice choice = ChooseFont(font);
  fl_font(choice.face, choice.size);
  const std::string drawn(text);
  TTextExtent extent;
  fl_measure(drawn.c_str(), extent.width, extent.height, 0);
  extent.line_height = fl_height();
  return extent;
}

}  // namespace qarvel::fltk
