/*
 * Runs the window program on a private Xvfb display for GUI tests and drives it the way a user
 * would. Start creates a temporary folder. Its bin directory holds a shell script named xdg-open
 * that appends its arguments to a file named opened. Start then brings up the server, openbox when
 * managed, and an X client, launches the program with that bin first on PATH, and waits for the
 * main window. Clicks, typing and keys go through xdotool, and designed coordinates are multiplied
 * by the scale measured from the window's first width. The destructor stops the program before the
 * client, window manager and folder go.
 */
#include "tests/gui/window_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

namespace qarvel::testing {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged; a file that does not exist yields an empty string, so
// Opened returns "" before the script has ever run.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

WindowSession::WindowSession(int dpi, bool managed, int screen_width, int screen_height)
    : x_(dpi, screen_width, screen_height), managed_(managed) {}

// The program goes first because it runs inside the folder and writes its standard error there;
// the folder is removed last, with errors swallowed so the destructor cannot throw, and Xvfb stops
// afterwards as the x_ member is destroyed.
WindowSession::~WindowSession() {
  program_.Stop();
  client_.reset();
  window_manager_.reset();
  if (!folder_.empty()) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

std::string WindowSession::Start(const std::vector<std::string>& arguments,
                                 const std::string& resources) {
  // mkdtemp rewrites the trailing XXXXXX in place, so the pattern has to be a writable array.
  char pattern[] = "/tmp/qarvel-window-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return "no temporary folder";
  folder_ = pattern;
  // The stand-in opener records its arguments, one per line, per call.
  fs::create_directory(folder_ / "bin");
  const fs::path opener = folder_ / "bin" / "xdg-open";
  // printf '%s\n' "$@" puts each argument on its own line and >> appends, so the file collects
  // every call in order.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/../opened\"\n";
  // Without execute permission the script could not be run as a command.
  fs::permissions(opener, fs::perms::owner_all);

  if (x_.Display().empty()) return "Xvfb did not start";
  if (managed_) {
    window_manager_ = std::make_unique<WindowManager>(x_.Display());
    if (!window_manager_->Managing()) return "openbox did not start";
  }
  client_ = std::make_unique<XClient>(x_.Display());
  if (!client_->Connected()) return "no connection to Xvfb";
  if (!resources.empty()) client_->SetResources(resources);
  // Putting the session's bin ahead of the inherited PATH makes the recording script win over any
  // real xdg-open.
  const std::string path = "PATH=" + (folder_ / "bin").string() + ":" + getenv("PATH");
  // Under the sanitizers the leak check at exit would count fontconfig's
  // process-long caches.
  const std::string leaks = "LSAN_OPTIONS=suppressions=" QARVEL_LSAN_SUPPRESSIONS;
  std::vector<std::string> argv = {QARVEL_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // Created fresh each session, so the program starts with an empty home.
  fs::create_directory(Home());
  // Its standard error in a file of the session's, for when it does not come
  // up.
  const fs::path errors = folder_ / "stderr";
  program_ = ChildProcess(argv, {"DISPLAY=" + x_.Display(), path, leaks, "HOME=" + Home().string()},
                          folder_, -1, false, errors.string());
  // WaitForWindow yields 0 once kPatience passes with no viewable window of that title.
  window_ = client_->WaitForWindow(kMainTitle);
  if (window_ == 0) {
    return "the main window did not appear (running: " +
           std::string(program_.Running() ? "yes" : "no") +
           "; standard error: " + ReadFile(errors) + ")";
  }
  // Example: a window that first appears 978 pixels wide gives 978 / 489 = 2.0, so Scaled(100) is
  // 200; later resizes do not change it.
  scale_ = static_cast<double>(client_->SizeOf(window_).width) / kDesignWidth;
  return "";
}

int WindowSession::Scaled(int design) const {
  // lround rounds halves away from zero: at scale 1.5, Scaled(5) is lround(7.5) = 8.
  return static_cast<int>(std::lround(design * scale_));
}

void WindowSession::Do(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // A failing ASSERT records the failure and returns from Do only; the calling test carries on.
  ASSERT_EQ(RunToEnd(argv, {"DISPLAY=" + x_.Display()}), 0);
}

void WindowSession::ClickAt(int x, int y) {
  // With --window the coordinates are relative to the main window, so the click lands correctly
  // wherever the window is placed.
  Do({"mousemove", "--window", std::to_string(window_), std::to_string(Scaled(x)),
      std::to_string(Scaled(y))});
  Do({"click", "1"});
}

void WindowSession::Type(const std::string& text) { Do({"type", "--delay", "5", text}); }

void WindowSession::Key(const std::string& key) { Do({"key", key}); }

Capture WindowSession::GrabWhen(const std::function<bool(const Capture&)>& holds) {
  const auto deadline = Clock::now() + kPatience;
  // Grabs at least once, so a condition that already holds costs no sleep.
  Capture capture = client_->Grab(window_);
  while (!holds(capture) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    capture = client_->Grab(window_);
  }
  return capture;
}

unsigned long WindowSession::WaitForBox() {
  const unsigned long box = client_->WaitForWindow(kBoxTitle);
  if (box == 0) return 0;
  // The property wait gets its own full kPatience after the window wait.
  for (const auto deadline = Clock::now() + kPatience; Clock::now() < deadline;) {
    if (!client_->TextProperty(box, "_QARVEL_BUTTON").empty()) return box;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

void WindowSession::CloseBox(const std::string& text, const std::string& key) {
  const unsigned long box = WaitForBox();
  ASSERT_NE(box, 0u) << "no box drawn for: " << text;
  EXPECT_EQ(client_->TextProperty(box, "_QARVEL_TEXT"), text);
  // The key goes to the focused window, so the box is focused first rather than the main window.
  client_->Focus(box);
  Key(key);
  ASSERT_TRUE(client_->WaitUntilGone(kBoxTitle)) << key << " did not close the box";
}

std::string WindowSession::Opened() const { return ReadFile(folder_ / "opened"); }

// The whole file is compared, so `expected` needs a newline after every argument, for example
// "a\nb\n" for one call with two arguments.
bool WindowSession::WaitForOpened(const std::string& expected) const {
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    if (Opened() == expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace qarvel::testing
