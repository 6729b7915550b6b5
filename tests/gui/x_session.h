// A private X server for end-to-end tests of the window program, the
// program itself, and what a person at the screen would do and see.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace qarvel::testing {

using Clock = std::chrono::steady_clock;
/// How long a test waits for what it expects to see (a window, a box, a
/// repaint, a process's end) before it fails: generous, since on a machine
/// busy with builds and other tests a program can take tens of seconds to
/// start. Every wait ends as soon as its condition holds.
inline constexpr std::chrono::seconds kPatience{60};

/// A child process, ended (SIGTERM, then SIGKILL) when the object goes.
class ChildProcess {
 public:
  ChildProcess() = default;
  /// Starts `argv` without a shell, in `folder` (empty: ours), with
  /// `environment` ("NAME=value" entries) added to ours, standard input from
  /// /dev/null, and `keep_fd` left open in the child.
  /// With `error_file`, standard error goes to that file.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& folder = "", int keep_fd = -1, bool discard_output = false,
               const std::string& error_file = "");
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ~ChildProcess();

  pid_t Pid() const { return pid_; }
  bool Running();
  /// Waits until the process ends or `patience` passes; its exit status
  /// (as waitpid gives it) or nothing.
  std::optional<int> Wait(std::chrono::milliseconds patience);
  void Stop();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

/// Runs `argv` to its end (at most `patience`); its exit code, or -1. With
/// `discard_output` its standard output goes to /dev/null.
int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             bool discard_output = false,
             std::chrono::milliseconds patience = std::chrono::milliseconds(kPatience));

/// Xvfb on a display number that it picks itself (-displayfd), `width` x
/// `height` at 24 bits and `dpi` dots per inch, without a window manager.
class XvfbServer {
 public:
  explicit XvfbServer(int dpi = 96, int width = 1024, int height = 768);
  ~XvfbServer();
  /// ":N", or empty when the server did not come up.
  const std::string& Display() const { return display_; }

 private:
  ChildProcess server_;
  std::string display_;
};

/// openbox managing the windows of `display`, ended with the object.
class WindowManager {
 public:
  explicit WindowManager(const std::string& display);
  /// Whether it came up and manages the screen (the root window names it).
  bool Managing() const { return managing_; }

 private:
  ChildProcess process_;
  bool managing_ = false;
};

/// 24-bit pixels of a window, rows top-down.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  std::uint32_t At(int x, int y) const;  // 0xRRGGBB
  /// Pixels of the rectangle for which `test` holds.
  template <class Test>
  int Count(int left, int top, int w, int h, Test test) const {
    int count = 0;
    for (int y = top; y < top + h; ++y)
      for (int x = left; x < left + w; ++x)
        if (test(At(x, y))) ++count;
    return count;
  }
  /// Writes the capture as a PNG file.
  bool SavePng(const std::string& path) const;
};

/// A connection to the test's X server.
class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  bool Connected() const { return display_ != nullptr; }

  unsigned long Root() const;
  /// The viewable top-level windows whose title is `title`, newest last
  /// (under a window manager, inside its frames).
  std::vector<unsigned long> FindWindows(const std::string& title);
  /// Waits for one such window to be mapped (it may not be drawn yet); 0
  /// when none came within kPatience.
  unsigned long WaitForWindow(const std::string& title);
  /// Waits until no such window is viewable; false when one still is.
  bool WaitUntilGone(const std::string& title);
  /// A UTF-8 text property of `window` ("" when it has none).
  std::string TextProperty(unsigned long window, const std::string& name);
  /// The window's WM_NAME as X decodes it, in UTF-8, and the name of the
  /// encoding it is stored in (STRING, COMPOUND_TEXT, ...); empty when none.
  struct Name {
    std::string text;
    std::string encoding;
  };
  Name WmName(unsigned long window);
  Capture Grab(unsigned long window);
  /// The size of `window` (without a window manager's frame).
  struct Size {
    int width = 0;
    int height = 0;
  };
  Size SizeOf(unsigned long window);
  /// A 32-bit property of `window` (empty when it has none).
  std::vector<long> CardinalProperty(unsigned long window, const std::string& name);
  /// The names of the atoms in a property of `window` (an atom list).
  std::vector<std::string> AtomNames(unsigned long window, const std::string& name);
  /// Where `window` is on the screen, and its size.
  struct Place {
    int left = 0, top = 0, width = 0, height = 0;
  };
  Place PlaceOf(unsigned long window);
  /// Resizes `window` as a user dragging its frame would.
  void Resize(unsigned long window, int width, int height);
  /// Asks the window to close, as a window manager's close button does.
  void RequestClose(unsigned long window);
  /// Sets the server's resource database (the root window's RESOURCE_MANAGER,
  /// as xrdb and the desktops set it) for the clients that connect from now
  /// on.
  void SetResources(const std::string& resources);
  /// Makes `window` the keyboard focus, as a window manager would.
  void Focus(unsigned long window);
  /// From now on counts the key presses, repeats included, that the server
  /// delivers to `window` (another client's window: X hands each key event
  /// to every client that selected it there).
  void WatchKeys(unsigned long window);
  /// Waits until at least `count` presses have been counted; false when the
  /// patience ran out first.
  bool WaitForKeyPresses(int count);
  /// From now on notes when `window` (another client's) is unmapped and then
  /// mapped again.
  void WatchMapping(unsigned long window);
  /// Waits until the watched window has been unmapped and mapped again;
  /// false when the patience ran out first.
  bool WaitForUnmapAndMap();
  /// Asks the window manager to minimise `window`, as its minimise button
  /// does (ICCCM's WM_CHANGE_STATE to the iconic state).
  void Minimise(unsigned long window);
  /// Whether `window` is mapped and all its ancestors are.
  bool Viewable(unsigned long window);

 private:
  ::_XDisplay* display_ = nullptr;
  int key_presses_ = 0;
  bool unmapped_ = false;
  bool remapped_ = false;
};

}  // namespace qarvel::testing
