/*
 * Gives the GUI tests child processes, an Xvfb server, an openbox window manager and an Xlib
 * client. ChildProcess spawns with posix_spawnp, putting its own environment entries in place of
 * inherited ones of the same name, and collects the exit status lazily through Running; Stop
 * escalates from SIGTERM to SIGKILL. XvfbServer learns its display number through the -displayfd
 * pipe, and WindowManager polls with a temporary XClient until openbox publishes
 * _NET_SUPPORTING_WM_CHECK on the root. XClient wraps one display connection: it finds windows by
 * _NET_WM_NAME, reads properties, and grabs pixels into a Capture of packed RGB rows. It also
 * counts key and map events after WatchKeys or WatchMapping has selected them. Every wait polls
 * against kPatience.
 */
#include "tests/gui/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace qarvel::testing {

namespace {

// The pointers point into the strings' own buffers and end with nullptr, as argv and envp must;
// they stay valid only while `strings` lives unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment, const std::string& folder,
                           int keep_fd, bool discard_output, const std::string& error_file) {
  // A mutable copy, because Pointers needs non-const data.
  std::vector<std::string> args = argv;
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // The name keeps its '=', so "PATH=" matches "PATH=..." but not "PATHS=...".
    const std::string name = text.substr(0, text.find('=') + 1);
    bool replaced = false;
    for (const std::string& mine : environment) replaced |= mine.rfind(name, 0) == 0;
    if (!replaced) env.push_back(text);
  }
  // The given entries are appended, so they take the place of the inherited entries dropped above.
  // Example: an inherited "HOME=/root" is dropped when "HOME=/tmp/x/home" is passed.
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> arg_pointers = Pointers(args);
  std::vector<char*> env_pointers = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  // Standard input always comes from /dev/null, so a child never waits on terminal input.
  posix_spawn_file_actions_adddup2(&actions, null_fd, STDIN_FILENO);
  if (discard_output) posix_spawn_file_actions_adddup2(&actions, null_fd, STDOUT_FILENO);
  if (!error_file.empty()) {
    // The child opens the file itself, truncated on each spawn.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (keep_fd >= 0) posix_spawn_file_actions_adddup2(&actions, keep_fd, keep_fd);
  if (posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, arg_pointers.data(),
                   env_pointers.data()) != 0) {
    // pid_ -1 marks no process, so Running is false and Wait returns an empty status.
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The child holds its own duplicates, so the parent's descriptor can go.
  close(null_fd);
}

// The moved-from object gets pid -1, so its destructor leaves the process alone.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), status_(other.status_) {
  other.pid_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // Any process this object already holds is stopped before it takes the other's.
    Stop();
    pid_ = other.pid_;
    status_ = other.status_;
    other.pid_ = -1;
  }
  return *this;
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Running() {
  // Once reaped, the raw wait status is kept and waitpid is not called again.
  if (pid_ < 0 || status_) return false;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs.
  if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return !status_;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (Running() && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // An empty result means the child was still running at the deadline.
  return status_;
}

void ChildProcess::Stop() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // Three seconds for SIGTERM, then SIGKILL and three more seconds.
  if (!Wait(std::chrono::seconds(3))) {
    kill(pid_, SIGKILL);
    Wait(std::chrono::seconds(3));
  }
}

int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             bool discard_output, std::chrono::milliseconds patience) {
  ChildProcess child(argv, environment, "", -1, discard_output);
  const std::optional<int> status = child.Wait(patience);
  // -1 covers a timeout, a failed spawn and death by a signal; a timed-out child is stopped by
  // `child`'s destructor.
  if (!status || !WIFEXITED(*status)) return -1;
  return WEXITSTATUS(*status);
}

XvfbServer::XvfbServer(int dpi, int width, int height) {
  int pipe_fds[2];
  // On failure display_ stays empty, which callers treat as a server that did not start.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  // The write end must survive the exec: dup2 onto itself clears CLOEXEC.
  server_ = ChildProcess({"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                          std::to_string(width) + "x" + std::to_string(height) + "x24", "-dpi",
                          std::to_string(dpi), "-nolisten", "tcp", "-noreset"},
                         {}, "", pipe_fds[1]);
  // The parent drops its write end so that read sees end of file if Xvfb exits without writing.
  close(pipe_fds[1]);
  std::string number;
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline && server_.Running()) {
    pollfd ready{pipe_fds[0], POLLIN, 0};
    // The 100 ms poll lets the loop recheck the deadline and whether Xvfb is still alive.
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
    // Xvfb writes the number followed by a newline; anything after the first newline is not
    // needed.
    if (number.find('\n') != std::string::npos) break;
  }
  close(pipe_fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (!number.empty()) display_ = ":" + number;
}

XvfbServer::~XvfbServer() { server_.Stop(); }

WindowManager::WindowManager(const std::string& display) {
  process_ = ChildProcess({"openbox", "--sm-disable"}, {"DISPLAY=" + display}, "", -1, true);
  XClient client(display);
  if (!client.Connected()) return;
  const auto deadline = Clock::now() + kPatience;
  // The wait ends when the property appears, when openbox exits, or at the deadline.
  while (!managing_ && process_.Running() && Clock::now() < deadline) {
    managing_ = !client.CardinalProperty(client.Root(), "_NET_SUPPORTING_WM_CHECK").empty();
    if (!managing_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::uint32_t Capture::At(int x, int y) const {
  // Three bytes a pixel, rows packed: in a capture 10 wide, (2, 1) starts at byte (1 * 10 + 2) * 3
  // = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  // Packed as 0xRRGGBB.
  return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

bool Capture::SavePng(const std::string& path) const {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 lets libpng take tightly packed rows of width * 3 bytes, the layout Grab
  // produces.
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

namespace {

// A window may go while the test looks at it (a box closing, a window
// manager's frame): the request fails, and the test goes on.
int IgnoreXErrors(::Display*, XErrorEvent*) { return 0; }

}  // namespace

XClient::XClient(const std::string& display) {
  // The Xlib error handler is process-wide, so each new XClient sets it again for all connections.
  XSetErrorHandler(IgnoreXErrors);
  const auto deadline = Clock::now() + kPatience;
  // Retried because the server may not accept connections yet.
  while (display_ == nullptr && Clock::now() < deadline) {
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

unsigned long XClient::Root() const { return DefaultRootWindow(display_); }

namespace {

// The viewable windows below `window`, down to `depth` levels, whose
// _NET_WM_NAME is `title`, in stacking order.
void FindBelow(XClient& client, ::Display* display, Window window, int depth,
               const std::string& title, std::vector<unsigned long>& found) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (attributes.map_state != IsViewable) continue;
    // A matching window is not searched further; other windows are descended into while depth
    // allows. From the root, depth 3 reaches great-grandchildren.
    if (client.TextProperty(children[i], "_NET_WM_NAME") == title) {
      found.push_back(children[i]);
    } else if (depth > 1) {
      FindBelow(client, display, children[i], depth - 1, title, found);
    }
  }
  if (children != nullptr) XFree(children);
}

}  // namespace

std::vector<unsigned long> XClient::FindWindows(const std::string& title) {
  std::vector<unsigned long> found;
  if (display_ == nullptr) return found;
  // The round trip makes the tree reflect every request already sent.
  XSync(display_, False);
  // A window manager puts each window into a frame of one or two levels.
  FindBelow(*this, display_, DefaultRootWindow(display_), 3, title, found);
  return found;
}

unsigned long XClient::WaitForWindow(const std::string& title) {
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    const std::vector<unsigned long> windows = FindWindows(title);
    // XQueryTree lists children bottom to top, so back() is the topmost match.
    if (!windows.empty()) return windows.back();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

bool XClient::WaitUntilGone(const std::string& title) {
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    if (FindWindows(title).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string XClient::TextProperty(unsigned long window, const std::string& name) {
  const Atom property = XInternAtom(display_, name.c_str(), False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  // Only 8-bit properties give text, where items is the byte count; other formats or a missing
  // property give "".
  if (XGetWindowProperty(display_, window, property, 0, 1 << 20, False, AnyPropertyType, &type,
                         &format, &items, &after, &data) == Success &&
      data != nullptr) {
    if (format == 8) text.assign(reinterpret_cast<char*>(data), items);
    XFree(data);
  }
  return text;
}

XClient::Name XClient::WmName(unsigned long window) {
  Name name;
  XTextProperty property;
  // A window without WM_NAME gives a Name with both fields empty.
  if (!XGetWMName(display_, window, &property)) return name;
  if (char* encoding = XGetAtomName(display_, property.encoding)) {
    name.encoding = encoding;
    XFree(encoding);
  }
  char** list = nullptr;
  int count = 0;
  // Converted to UTF-8; only the first string of the list is kept.
  if (Xutf8TextPropertyToTextList(display_, &property, &list, &count) == Success && count > 0) {
    name.text = list[0];
  }
  if (list != nullptr) XFreeStringList(list);
  XFree(property.value);
  return name;
}

std::vector<long> XClient::CardinalProperty(unsigned long window, const std::string& name) {
  const Atom property = XInternAtom(display_, name.c_str(), False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display_, window, property, 0, 1 << 20, False, AnyPropertyType, &type,
                         &format, &items, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands 32-bit items as longs.
    if (format == 32)
      values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
    XFree(data);
  }
  return values;
}

std::vector<std::string> XClient::AtomNames(unsigned long window, const std::string& name) {
  std::vector<std::string> names;
  // Atoms that have no name are skipped.
  for (long atom : CardinalProperty(window, name)) {
    char* text = XGetAtomName(display_, static_cast<Atom>(atom));
    if (text == nullptr) continue;
    names.emplace_back(text);
    XFree(text);
  }
  return names;
}

XClient::Place XClient::PlaceOf(unsigned long window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return {};
  int left = 0, top = 0;
  Window child = 0;
  // Translates the window's own origin into root coordinates. A failed attribute query returns a
  // zeroed Place.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &left, &top, &child);
  return {left, top, attributes.width, attributes.height};
}

void XClient::Resize(unsigned long window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

Capture XClient::Grab(unsigned long window) {
  Capture capture;
  XSync(display_, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return capture;
  XImage* image =
      XGetImage(display_, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return capture;
  capture.width = attributes.width;
  capture.height = attributes.height;
  capture.rgb.reserve(static_cast<std::size_t>(capture.width) * capture.height * 3);
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      capture.rgb.push_back(static_cast<std::uint8_t>((pixel & image->red_mask) >> 16));
      capture.rgb.push_back(static_cast<std::uint8_t>((pixel & image->green_mask) >> 8));
      capture.rgb.push_back(static_cast<std::uint8_t>(pixel & image->blue_mask));
    }
  }
  XDestroyImage(image);
  return capture;
}

XClient::Size XClient::SizeOf(unsigned long window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return {};
  return {attributes.width, attributes.height};
}

void XClient::RequestClose(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // A WM_DELETE_WINDOW protocol message is sent straight to the window with no event mask; XFlush
  // sends it without waiting for a reply.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

void XClient::SetResources(const std::string& resources) {
  // Xlib reads RESOURCE_MANAGER when a client connects, so this must happen before the program
  // starts, as Start does.
  XChangeProperty(display_, Root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(display_, False);
}

void XClient::Focus(unsigned long window) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void XClient::WatchKeys(unsigned long window) {
  key_presses_ = 0;
  // XSelectInput replaces this connection's mask on the window, so WatchKeys and WatchMapping on
  // one window undo each other.
  XSelectInput(display_, window, KeyPressMask);
  XSync(display_, False);
}

bool XClient::WaitForKeyPresses(int count) {
  const auto deadline = Clock::now() + kPatience;
  while (key_presses_ < count && Clock::now() < deadline) {
    XSync(display_, False);
    // All queued events are drained; those that are not key presses are discarded.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == KeyPress) ++key_presses_;
    }
    if (key_presses_ < count) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return key_presses_ >= count;
}

void XClient::WatchMapping(unsigned long window) {
  unmapped_ = remapped_ = false;
  XSelectInput(display_, window, StructureNotifyMask);
  XSync(display_, False);
}

bool XClient::WaitForUnmapAndMap() {
  const auto deadline = Clock::now() + kPatience;
  while (!remapped_ && Clock::now() < deadline) {
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == UnmapNotify) unmapped_ = true;
      // Only a MapNotify after an UnmapNotify counts, so the window's first map does not end the
      // wait early.
      if (event.type == MapNotify && unmapped_) remapped_ = true;
    }
    if (!remapped_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return remapped_;
}

void XClient::Minimise(unsigned long window) {
  XIconifyWindow(display_, window, DefaultScreen(display_));
  XFlush(display_);
}

bool XClient::Viewable(unsigned long window) {
  XWindowAttributes attributes;
  // False both for unmapped windows and for windows that no longer exist.
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace qarvel::testing
