// The window program on a private X server, and what a user at the screen
// does with it (through xdotool) and sees of it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/gui/x_session.h"

namespace qarvel::testing {

inline const std::string kMainTitle = "拆分xml for Mossbay";
inline const std::string kBoxTitle = "Zinnow";
inline const std::string kDialogTitle = "打开";
/// The main window's designed client size (at 96 dots per inch).
inline constexpr int kDesignWidth = 489;
inline constexpr int kDesignHeight = 133;

/// A rectangle of a window, in pixels.
struct Area {
  int left, top, width, height;
};

/// One run of the window program: an Xvfb server of `dpi` dots per inch and
/// `screen_width` x `screen_height` pixels (with openbox managing it when
/// `managed`), a temporary folder that the
/// program runs in, with a stand-in for xdg-open that records its arguments,
/// and the program. Everything ends with the object. The checks of its
/// helpers are GoogleTest assertions.
class WindowSession {
 public:
  explicit WindowSession(int dpi = 96, bool managed = false, int screen_width = 1024,
                         int screen_height = 768);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  /// Starts everything and waits for the main window; an empty text when it
  /// came, else what went wrong. The program gets `arguments` after its name,
  /// and the server holds `resources` in its resource database (as a
  /// desktop sets it) when the program connects.
  std::string Start(const std::vector<std::string>& arguments = {},
                    const std::string& resources = "");

  const std::filesystem::path& Folder() const { return folder_; }
  /// The program's home folder (HOME): a folder of the session's own, empty
  /// when the program starts.
  std::filesystem::path Home() const { return folder_ / "home"; }
  const std::string& Display() const { return x_.Display(); }
  XClient& Client() { return *client_; }
  ChildProcess& Program() { return program_; }
  unsigned long Window() const { return window_; }
  /// The main window's scale: its client width, as it first appeared,
  /// against the designed one.
  double Scale() const { return scale_; }
  /// A designed length (at 96 dots per inch) at the window's scale.
  int Scaled(int design) const;

  /// xdotool with the session's display.
  void Do(const std::vector<std::string>& arguments);
  /// A click at the designed point (x, y) of the main window, scaled.
  void ClickAt(int x, int y);
  void Type(const std::string& text);
  void Key(const std::string& key);
  /// Grabs the main window until `holds` is true of what it shows, or the
  /// patience runs out (the last grab is returned either way).
  Capture GrabWhen(const std::function<bool(const Capture&)>& holds);
  /// Waits for a box (captioned "Zinnow") to be on the screen and drawn
  /// (it publishes its text and its button's caption once it has drawn
  /// itself): its window, or 0.
  unsigned long WaitForBox();
  /// Waits for a box, checks its text, closes it with `key`.
  void CloseBox(const std::string& text, const std::string& key);
  /// What the stand-in opener was called with, one argument a line.
  std::string Opened() const;
  bool WaitForOpened(const std::string& expected) const;

 private:
  std::filesystem::path folder_;
  XvfbServer x_;
  std::unique_ptr<WindowManager> window_manager_;
  std::unique_ptr<XClient> client_;
  ChildProcess program_;
  unsigned long window_ = 0;
  double scale_ = 1;
  bool managed_;
};

/// The whole text of a file.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace qarvel::testing
