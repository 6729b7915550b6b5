// The monitors' work areas, as FLTK reports them from Xinerama or the screen.
#include <FL/Fl.H>

#include "gui/fltk/internal.h"

namespace qarvel::fltk {

TRect MonitorAround(const TRect& window) {
  const int screen = Fl::screen_num(window.left, window.top, window.width, window.height);
  TRect area;
  Fl::screen_work_area(area.left, area.top, area.width, area.height, screen);
  return area;
}

TRect PrimaryMonitor() {
  TRect area;
  Fl::screen_work_area(area.left, area.top, area.width, area.height, 0);
  return area;
}

}  // namespace qarvel::fltk
