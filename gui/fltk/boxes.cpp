// The message box and the error boxes, as small modal FLTK windows laid out
// at 96 dots per inch and scaled by the density rule, in the window's font.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <string>

#include "gui/fltk/internal.h"

namespace qarvel::fltk {

namespace {

// The layout at 96 dots per inch.
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kIconSize = 32;
// Beside its caption, a window manager's title bar may show the window's
// icon and the minimise, maximise and close buttons, with padding: room for
// six squares of the classic caption's height.
constexpr int kCaptionHeight = 18;
constexpr int kCaptionSquares = 6;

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

// Text drawn as it stands: no "@" symbols, wrapped at the box's width.
class PlainText : public Fl_Widget {
 public:
  PlainText(int x, int y, int w, int h, std::string text, FontChoice font)
      : Fl_Widget(x, y, w, h), text_(std::move(text)), font_(font) {}
  void draw() override {
    fl_font(font_.face, font_.size);
    fl_color(FL_FOREGROUND_COLOR);
    fl_draw(text_.c_str(), x(), y(), w(), h(), FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP,
            nullptr, 0);
  }

 private:
  std::string text_;
  FontChoice font_;
};

void CloseBox(Fl_Widget* widget, void*) {
  Fl_Window* window = widget->as_window() ? widget->as_window() : widget->window();
  window->hide();
}

// A fixed-size modal box whose one button is both default and cancel:
// Enter presses it wherever the focus is, and Esc and the close button reach
// the window's callback, which closes the box as the button does.
class BoxWindow : public Fl_Window {
 public:
  BoxWindow(int w, int h) : Fl_Window(w, h) { callback(CloseBox); }
  int handle(int event) override {
    if (event == FL_SHORTCUT && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      hide();
      return 1;
    }
    return Fl_Window::handle(event);
  }
};

// X11 has no standard way to read a window's text; the box puts it in a
// property of its own so that assistive bridges and tests can.
void PublishText(Fl_Window& window, std::string_view text) {
  const Window xid = fl_xid(&window);
  if (xid == 0) return;
  const Atom property = XInternAtom(fl_display, "_QARVEL_TEXT", False);
  const Atom utf8 = XInternAtom(fl_display, "UTF8_STRING", False);
  XChangeProperty(fl_display, xid, property, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
  XFlush(fl_display);
}

// Shows a box with `text`, an optional error icon and the OK button,
// centred in `area`; returns when it has been closed.
void RunBox(std::string_view caption, std::string_view text, bool error_icon,
            const ScreenArea& area) {
  const std::string drawable = DrawableText(text);
  const FontChoice font = WindowFont();
  const int margin = Scaled(kMargin);
  const int button_width = Scaled(kButtonWidth);
  const int button_height = Scaled(kButtonHeight);
  const int icon_size = Scaled(kIconSize);
  fl_font(font.face, font.size);
  // One line per line of the text, wrapped only when wider than two thirds
  // of the screen.
  int text_width = 0;
  int text_height = 0;
  fl_measure(drawable.c_str(), text_width, text_height, 0);
  const int widest = std::max(area.width * 2 / 3, Scaled(200));
  if (text_width > widest) {
    text_width = widest;
    fl_measure(drawable.c_str(), text_width, text_height, 0);
  }
  text_height = std::max(text_height, fl_height());
  // Title bars draw the caption in bold.
  const std::string caption_text(caption);
  fl_font(font.face + FL_BOLD, font.size);
  const int caption_width = static_cast<int>(fl_width(caption_text.c_str()) + 0.5);

  const int icon_space = error_icon ? icon_size + margin : 0;
  const int content_height = std::max(text_height, error_icon ? icon_size : 0);
  const int width =
      std::max({margin + icon_space + text_width + margin, button_width + 4 * margin,
                margin + caption_width + margin + kCaptionSquares * Scaled(kCaptionHeight)});
  const int height = margin + content_height + margin + button_height + margin;

  BoxWindow window(width, height);
  window.copy_label(caption_text.c_str());
  if (error_icon) new ErrorIcon(margin, margin, icon_size);
  new PlainText(margin + icon_space, margin + (content_height - text_height) / 2, text_width,
                text_height, drawable, font);
  auto* ok = new Fl_Button((width - button_width) / 2, height - margin - button_height,
                           button_width, button_height, "OK");
  ok->labelfont(font.face);
  ok->labelsize(font.size);
  ok->callback(CloseBox);
  window.end();
  window.set_modal();
  window.size_range(width, height, width, height);
  window.position(area.left + (area.width - width) / 2, area.top + (area.height - height) / 2);

  void* previous = ActiveWindow();
  window.show();
  PublishText(window, text);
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
  RunBox(caption, text, false, PrimaryMonitor());
}

void ErrorBox(std::string_view caption, std::string_view text, bool owned) {
  (void)owned;  // FLTK makes a modal window transient for the application's windows.
  RunBox(caption, text, true, PrimaryMonitor());
}

}  // namespace qarvel::fltk
