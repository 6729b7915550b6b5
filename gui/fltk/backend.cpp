// The FLTK backend: start-up, the message loop and the system pieces.
#include "gui/backend.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "base/current_folder.h"
#include "gui/application.h"
#include "gui/box.h"
#include "gui/box_text.h"
#include "gui/failure.h"
#include "gui/fltk/internal.h"
#include "gui/fltk/spawn_detached.h"
#include "gui/icon.h"
#include "gui/shell_argument.h"

namespace qarvel {

namespace {

bool starting = false;
std::string fatal_text;

// FLTK's fatal handler must not return. While the display is being opened
// (FLTK's own C++ frames only) it throws; later, inside Xlib's error
// callbacks, it can only end the process.
void FatalHandler(const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (starting) throw EDisplayError(text);
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  _exit(1);
}

class FltkBackend : public TBackend {
 public:
  void Start() override {
    fltk::KeepNoPreferences();
    Fl::fatal = FatalHandler;
    starting = true;
    try {
      fl_open_display();
      Fl::scheme("none");
      Fl::visual(FL_RGB);
    } catch (const EDisplayError&) {
      starting = false;
      throw EDisplayError(std::string("Cannot open display \"") + XDisplayName(nullptr) + "\"");
    } catch (...) {
      starting = false;
      throw;
    }
    starting = false;
    started_ = true;
    // FLTK's own windows (the file chooser) draw in its default face: one
    // that can draw Chinese text, such as the filter's description.
    static const std::string default_face = std::string(" ") + fltk::kChineseFamilies;
    Fl::set_font(FL_HELVETICA, default_face.c_str());
    fltk::InstallKeyPolicy();
  }

  void SetApplicationIcon(const TIcon& icon) override {
    if (icon.Empty()) return;
    icon_pixels_ = icon.Rgba();
    icon_image_ =
        std::make_unique<Fl_RGB_Image>(icon_pixels_.data(), icon.Width(), icon.Height(), 4);
    Fl_Window::default_icon(icon_image_.get());
  }

  void SetApplicationTitle(std::string_view title) override {
    // The window manager groups the windows by class; a launcher matches the
    // desktop entry's StartupWMClass against it.
    xclass_ = std::string(title);
    Fl_Window::default_xclass(xclass_.c_str());
  }

  void Realize(TForm& form) override { fltk::RealizeForm(form); }

  TTextExtent TextExtent(const TFont& font, std::string_view text) override {
    return fltk::TextExtent(font, text);
  }

  int DotsPerInch() override { return fltk::DotsPerInch(); }
  TRect WorkArea(const TForm* form) override { return fltk::MonitorOf(form); }
  // X names no fonts of its own for boxes or title bars, and the window
  // manager draws the title bars.
  std::optional<TFont> SystemFont(TSystemFont) override { return std::nullopt; }
  std::optional<int> TitleBarHeight() override { return std::nullopt; }
  TForm* ActiveForm() override { return fltk::FocusedForm(); }
  // X has no show command for a program's start.
  TStartupShow StartupShow() override { return TStartupShow::kNormal; }
  // No taskbar button of the application's own: the forms' windows, hidden
  // already, go to the window manager as icons.
  void MinimiseApplication(bool) override { fltk::IconifyForms(); }
  // The window manager takes Alt+F4 and the like: the keys that reach the
  // program need no time.
  std::optional<std::uint32_t> InputTime() override { return std::nullopt; }

  void RunLoop(TApplication& application) override {
    while (!application.Terminated() && Fl::first_window() != nullptr) {
      Fl::wait(1e20);
      application.ShowKeptFailure();
    }
  }

  // Fl::wait returns once a timeout is due.
  void WakeLoop() override {
    Fl::add_timeout(
        0.0, [](void*) {}, nullptr);
  }

  // The cursor of each window of the program: X shows it without the
  // program taking any event.
  void ShowBusy(bool busy) override {
    for (Fl_Window* window = Fl::first_window(); window != nullptr;
         window = Fl::next_window(window)) {
      window->cursor(busy ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
    }
    XFlush(fl_display);
  }

  // Nothing to do: X has no notion of a thread that takes no events, and a
  // window manager's _NET_WM_PING, the one check of the kind, is asked for
  // only by windows that announce it, which FLTK 1.3's do not. FLTK's own
  // Fl::check() would take the user's input, which a run must leave queued.
  void LookAtQueue() override {}

  void MessageBox(const TBox& box) override { fltk::RunBox(box); }

  void ErrorBox(const TBox& box) override { fltk::RunBox(box); }

  void StartupFailureBox(std::string_view caption, std::string_view text) override {
    if (!started_) {
      std::fprintf(stderr, "%.*s\n%s", static_cast<int>(caption.size()), caption.data(),
                   DrawableText(text).c_str());
      std::fflush(stderr);
      return;
    }
    TBox box = MakeBox(caption, text, TBoxIcon::kError, kSystemOkCaption);
    box.owner = nullptr;
    fltk::RunBox(box);
  }

  std::optional<std::string> ExecuteOpenDialog(const TOpenDialog& dialog) override {
    return fltk::ExecuteOpenDialog(dialog);
  }

  void ShellOpen(std::string_view target) override {
    SpawnDetached("xdg-open", ShellOpenArgument(target, CurrentFolder().value_or("/")));
  }

 private:
  bool started_ = false;
  std::vector<std::uint8_t> icon_pixels_;
  std::unique_ptr<Fl_RGB_Image> icon_image_;
  std::string xclass_;
};

}  // namespace

std::unique_ptr<TBackend> MakePlatformBackend() { return std::make_unique<FltkBackend>(); }

}  // namespace qarvel
