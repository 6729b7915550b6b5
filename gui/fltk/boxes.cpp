// The message box and the error boxes, as small modal FLTK windows laid out
// at 96 dots per inch and scaled by the density rule, in the window's font.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "gui/box_layout.h"
#include "gui/box_text.h"
#include "gui/fltk/internal.h"

namespace qarvel::fltk {

namespace {

// The layout at 96 dots per inch.
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kIconSize = 32;
// The classic title bar's height, whose squares the box leaves room for
// beside its caption (LayOutBox).
constexpr int kCaptionHeight = 18;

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

// The extent of a text in the current FLTK font, whole pixels rounded up.
class FltkTextMeasure : public TTextMeasure {
 public:
  int Width(std::string_view text) const override {
    return static_cast<int>(std::ceil(fl_width(text.data(), static_cast<int>(text.size()))));
  }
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

// A fixed-size modal box whose one button is both default and cancel:
// Enter presses it wherever the focus is, and Esc and the close button reach
// the window's callback, which closes the box as the button does. Its text
// and then its button's caption are published once it has first been drawn,
// so that whoever reads the caption knows that the box is on the screen whole.
class BoxWindow : public Fl_Window {
 public:
  BoxWindow(int w, int h, std::string_view text, std::string_view button)
      : Fl_Window(w, h), text_(text), button_(button) {
    callback(CloseBox);
  }
  int handle(int event) override {
    if (event == FL_SHORTCUT && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      hide();
      return 1;
    }
    return Fl_Window::handle(event);
  }
  void draw() override {
    Fl_Window::draw();
    if (published_) return;
    published_ = true;
    PublishText(*this, "_QARVEL_TEXT", text_);
    PublishText(*this, "_QARVEL_BUTTON", button_);
  }

 private:
  std::string text_;
  std::string button_;
  bool published_ = false;
};

// Marks the shown `window` as a dialog of `owner` (none: of nobody):
// transient for the owner, of the dialog type, and movable and closable only,
// as a message box is (no minimise, maximise or resize). FLTK maps a window
// as it creates it, so the properties follow the map; window managers read
// them again when they change. Some keep their own say: openbox 3.6 offers
// no maximise or resize for the fixed-size box but keeps minimise for every
// dialog whatever the Motif functions say.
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

// The top-level window of the application that has the focus, else the
// first one shown: the owner of a box.
Fl_Window* OwnerWindow() {
  if (Fl_Widget* focus = Fl::focus()) {
    if (Fl_Window* window = focus->top_window(); window != nullptr && window->shown())
      return window;
  }
  return Fl::first_window();
}

// Shows a box with `text`, an optional error icon and one button captioned
// `button`, centred in `area` and owned by `owner` (none: by nobody); returns
// when it has been closed.
void RunBox(std::string_view caption, std::string_view text, bool error_icon,
            std::string_view button, Fl_Window* owner, const TRect& area) {
  const FontChoice font = WindowFont();
  const int margin = Scaled(kMargin);
  TBoxMetrics metrics;
  metrics.margin_x = metrics.margin_y = metrics.spacing = margin;
  metrics.button_width = Scaled(kButtonWidth);
  metrics.button_height = Scaled(kButtonHeight);
  metrics.button_margin = 2 * margin;
  metrics.icon_size = error_icon ? Scaled(kIconSize) : 0;
  metrics.caption_height = Scaled(kCaptionHeight);
  metrics.caption_padding = 2 * margin;
  // The text broken into lines that keep the box within its share of the
  // screen.
  const int text_limit = BoxTextLimit(metrics, area.width, Scaled(200));
  fl_font(font.face, font.size);
  const FltkTextMeasure measure;
  // FLTK draws UTF-8, whatever the locale's character set.
  const std::vector<std::string> lines =
      BreakBoxText(DrawableText(text), text_limit, measure, CodePage());
  std::string drawable;
  int text_width = 0;
  for (const std::string& line : lines) {
    if (&line != &lines.front()) drawable += '\n';
    drawable += line;
    text_width = std::max(text_width, measure.Width(line));
  }
  const int text_height = static_cast<int>(lines.size()) * fl_height();
  // Title bars draw the caption in bold.
  const std::string caption_text(caption);
  fl_font(font.face + FL_BOLD, font.size);
  const int caption_width = static_cast<int>(fl_width(caption_text.c_str()) + 0.5);
  const TBoxLayout layout = LayOutBox(metrics, {text_width, text_height}, caption_width);
  const int width = layout.client.width;
  const int height = layout.client.height;

  const std::string button_text(button);
  BoxWindow window(width, height, text, button_text);
  window.copy_label(caption_text.c_str());
  if (error_icon) new ErrorIcon(layout.icon.left, layout.icon.top, layout.icon.width);
  new PlainText(layout.text.left, layout.text.top, layout.text.width, layout.text.height, drawable,
                font);
  auto* ok = new Fl_Button(layout.button.left, layout.button.top, layout.button.width,
                           layout.button.height);
  ok->copy_label(button_text.c_str());
  ok->labelfont(font.face);
  ok->labelsize(font.size);
  ok->callback(CloseBox);
  window.end();
  window.set_modal();
  window.size_range(width, height, width, height);
  const TRect place = CentredIn(area, layout.client);
  window.position(place.left, place.top);

  void* previous = ActiveWindow();
  window.show();
  MarkAsDialog(window, owner);
  ok->take_focus();
  while (window.shown()) Fl::wait();
  Reactivate(previous);
}

}  // namespace

std::string DrawableText(std::string_view text) {
  std::string drawable;
  drawable.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      drawable += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      drawable += text[i];
    }
  }
  return drawable;
}

void* ActiveWindow() { return Fl::focus(); }

void Reactivate(void* window) {
  auto* widget = static_cast<Fl_Widget*>(window);
  if (widget != nullptr && widget->window() && widget->window()->shown()) widget->take_focus();
}

void MessageBox(std::string_view caption, std::string_view text) {
  RunBox(caption, text, false, "OK", OwnerWindow(), PrimaryMonitor());
}

// The system's OK button in the system's language, as the window's texts are.
void ErrorBox(std::string_view caption, std::string_view text, bool owned) {
  RunBox(caption, text, true, "确定", owned ? OwnerWindow() : nullptr, PrimaryMonitor());
}

}  // namespace qarvel::fltk
