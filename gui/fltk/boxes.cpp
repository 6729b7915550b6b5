// The message box and the error boxes, as small modal FLTK windows, drawn as
// the class library lays them out (MakeBox).
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>
#include <string>

#include "gui/box_layout.h"
#include "gui/fltk/internal.h"

namespace qarvel::fltk {

namespace {

// The system's error icon: a red disc with a white cross.
class ErrorIcon : public Fl_Widget {
 public:
  ErrorIcon(int x, int y, int size) : Fl_Widget(x, y, size, size) {}
  void draw() override {
    fl_color(FL_RED);
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID | FL_CAP_ROUND, std::max(w() / 8, 1));
    const int inset = w() * 10 / 32;
    fl_line(x() + inset, y() + inset, x() + w() - inset, y() + h() - inset);
    fl_line(x() + w() - inset, y() + inset, x() + inset, y() + h() - inset);
    fl_line_style(0);
  }
};

// Lines drawn as they stand: no "@" symbols, no wrapping of their own.
class PlainText : public Fl_Widget {
 public:
  PlainText(int x, int y, int w, int h, std::string text, FontChoice font)
      : Fl_Widget(x, y, w, h), text_(std::move(text)), font_(font) {}
  void draw() override {
    fl_font(font_.face, font_.size);
    fl_color(FL_FOREGROUND_COLOR);
    fl_draw(text_.c_str(), x(), y(), w(), h(), FL_ALIGN_LEFT | FL_ALIGN_TOP, nullptr, 0);
  }

 private:
  std::string text_;
  FontChoice font_;
};

void CloseBox(Fl_Widget* widget, void*) {
  Fl_Window* window = widget->as_window() ? widget->as_window() : widget->window();
  window->hide();
}

// X11 has no standard way to read a window's text; the box puts it in a
// property of its own so that assistive bridges and tests can.
void PublishText(Fl_Window& window, const char* name, std::string_view text) {
  const Window xid = fl_xid(&window);
  if (xid == 0) return;
  const Atom property = XInternAtom(fl_display, name, False);
  const Atom utf8 = XInternAtom(fl_display, "UTF8_STRING", False);
  XChangeProperty(fl_display, xid, property, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
  XFlush(fl_display);
}

// A fixed-size modal box whose one button is both default and cancel: the
// key policy's presses (Enter and Esc) and the close button close the box as
// the button does. Its text and then its button's caption are published once
// it has first been drawn, so that whoever reads the caption knows that the
// box is on the screen whole.
//
// A box is never minimised: a window manager that still offers it (openbox
// offers minimise on every dialog, whatever its hints say) hides the box and
// its owner with it, and the program would wait for a box that nobody sees.
// Hidden other than by its own close, the box shows itself again at once.
class BoxWindow : public Fl_Window {
 public:
  BoxWindow(int w, int h, std::string_view text, std::string_view button)
      : Fl_Window(w, h), text_(text), button_(button) {
    callback(CloseBox);
  }
  ~BoxWindow() override { Fl::remove_timeout(ShowAgain, this); }

  void draw() override {
    Fl_Window::draw();
    if (published_) return;
    published_ = true;
    PublishText(*this, "_QARVEL_TEXT", text_);
    PublishText(*this, "_QARVEL_BUTTON", button_);
  }

  int handle(int event) override {
    if (event == FL_HIDE && shown() && !closing_) Fl::add_timeout(0.0, ShowAgain, this);
    return Fl_Window::handle(event);
  }

  void hide() override {
    closing_ = true;
    Fl_Window::hide();
  }

 private:
  static void ShowAgain(void* window) { static_cast<BoxWindow*>(window)->show(); }

  std::string text_;
  std::string button_;
  bool published_ = false;
  bool closing_ = false;
};

// Marks the shown `window` as a dialog of `owner` (none: of nobody):
// transient for the owner, of the dialog type, and movable and closable only,
// as a message box is (no minimise, maximise or resize). FLTK maps a window
// as it creates it, so the properties follow the map; window managers read
// them again when they change. Some keep their own say: openbox 3.6 offers
// no maximise or resize for the fixed-size box but keeps minimise for every
// dialog whatever the Motif functions say (BoxWindow answers it), and it
// draws a maximise button that does nothing wherever minimise is drawn.
void MarkAsDialog(Fl_Window& window, Fl_Window* owner) {
  const Window xid = fl_xid(&window);
  if (xid == 0) return;
  if (owner != nullptr && owner->shown()) XSetTransientForHint(fl_display, xid, fl_xid(owner));
  const Atom type = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE", False);
  const Atom dialog = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(fl_display, xid, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dialog), 1);
  // The Motif hints: flags (functions and decorations given), functions,
  // decorations, input mode, status.
  constexpr long kFunctions = 1L << 0, kDecorations = 1L << 1;
  constexpr long kFunctionMove = 1L << 2, kFunctionClose = 1L << 5;
  constexpr long kDecorBorder = 1L << 1, kDecorTitle = 1L << 3, kDecorMenu = 1L << 4;
  const long hints[5] = {kFunctions | kDecorations, kFunctionMove | kFunctionClose,
                         kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
  const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, xid, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
  XFlush(fl_display);
}

}  // namespace

void RunBox(const TBox& box) {
  auto* owner = box.owner != nullptr ? static_cast<Fl_Window*>(WindowOf(*box.owner)) : nullptr;
  const FontChoice font = ChooseFont(box.font);
  const TBoxLayout& layout = box.layout;
  const int width = layout.client.width;
  const int height = layout.client.height;

  BoxWindow window(width, height, box.text, box.button);
  window.copy_label(box.caption.c_str());
  if (box.icon == TBoxIcon::kError)
    new ErrorIcon(layout.icon.left, layout.icon.top, layout.icon.width);
  new PlainText(layout.text.left, layout.text.top, layout.text.width, layout.text.height,
                box.BrokenText(), font);
  auto* ok = new Fl_Button(layout.button.left, layout.button.top, layout.button.width,
                           layout.button.height);
  ok->copy_label(box.button.c_str());
  ok->labelfont(font.face);
  ok->labelsize(font.size);
  ok->callback(CloseBox);
  window.end();
  window.set_modal();
  window.size_range(width, height, width, height);
  // The window manager adds the frame: the client area is centred.
  const TRect place = CentredIn(box.area, layout.client);
  window.position(place.left, place.top);

  void* previous = ActiveWindow();
  window.show();
  MarkAsDialog(window, owner);
  ok->take_focus();
  while (window.shown()) Fl::wait();
  Reactivate(previous);
}

bool PressOpenBox() {
  auto* box = dynamic_cast<BoxWindow*>(Fl::modal());
  if (box == nullptr) return false;
  box->hide();
  return true;
}

void* ActiveWindow() { return Fl::focus(); }

void Reactivate(void* window) {
  auto* widget = static_cast<Fl_Widget*>(window);
  if (widget != nullptr && widget->window() && widget->window()->shown()) widget->take_focus();
}

}  // namespace qarvel::fltk
