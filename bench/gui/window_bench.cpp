// The window's run against qarvel-split on the same large feed.
//
//   qarvel_window_bench [MEGABYTES] [FOLDER] [ROUNDS]
//
// Makes a feed of MEGABYTES (default 512) in FOLDER (default a new temporary
// folder), then times, ROUNDS times each (default 5) and alternating: qarvel-split --quiet
// (its list of written files to /dev/null) from start to exit, and the window program from the
// click on its start button to the appearance of its completion box, on a private Xvfb. Prints the
// medians and their ratio. Part files are removed between runs. The timed click goes
// through the XTest extension from this process: starting a program for it (xdotool) would
// add its start-up to every window time.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/gui/x_session.h"

namespace fs = std::filesystem;
using qarvel::testing::ChildProcess;
using qarvel::testing::Clock;
using qarvel::testing::RunToEnd;
using qarvel::testing::XClient;
using qarvel::testing::XvfbServer;

namespace {

void RemoveParts(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("feed_", 0) == 0) fs::remove(entry.path());
  }
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// A left click where the pointer is, as the X server would get it from the mouse.
void Click(Display* display) {
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int megabytes = argc > 1 ? std::atoi(argv[1]) : 512;
  fs::path folder;
  if (argc > 2) {
    folder = argv[2];
  } else {
    char pattern[] = "/tmp/qarvel-window-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    folder = pattern;
  }
  const auto long_patience = std::chrono::minutes(10);
  const fs::path feed = folder / "feed.xml";
  if (!fs::exists(feed) && RunToEnd({QARVEL_MAKE_FEED, feed.string(), std::to_string(megabytes)},
                                    {}, true, long_patience) != 0) {
    std::fprintf(stderr, "cannot make the feed\n");
    return 1;
  }
  std::printf("feed: %s, %.1f MB\n", feed.c_str(), fs::file_size(feed) / 1e6);

  XvfbServer x;
  if (x.Display().empty()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  XClient client(x.Display());
  Display* clicker = XOpenDisplay(x.Display().c_str());
  if (clicker == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const std::vector<std::string> display = {"DISPLAY=" + x.Display()};
  // The opener is a no-op: the benchmark opens no file browser.
  const fs::path bin = folder / "bin";
  fs::create_directories(bin);
  fs::copy_file("/bin/true", bin / "xdg-open", fs::copy_options::overwrite_existing);
  ChildProcess window({QARVEL_WINDOW}, {display[0], "PATH=" + bin.string() + ":" + getenv("PATH")},
                      folder.string());
  const unsigned long main_window = client.WaitForWindow("拆分xml for Mossbay");
  if (main_window == 0) {
    std::fprintf(stderr, "the window did not appear\n");
    return 1;
  }
  auto xdotool = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    return RunToEnd(arguments, display);
  };
  xdotool({"mousemove", "--window", std::to_string(main_window), "124", "60"});
  xdotool({"click", "1"});
  xdotool({"type", feed.string()});

  // One untimed split first, so that both sides meet a warm page cache.
  RunToEnd({QARVEL_SPLIT, "--quiet", feed.string()}, {}, true, long_patience);
  RemoveParts(folder);

  std::vector<double> split_times;
  std::vector<double> window_times;
  const int rounds = argc > 3 ? std::max(std::atoi(argv[3]), 1) : 5;
  for (int round = 0; round < rounds; ++round) {
    const auto split_start = Clock::now();
    if (RunToEnd({QARVEL_SPLIT, "--quiet", feed.string()}, {}, true, long_patience) != 0) {
      std::fprintf(stderr, "qarvel-split failed\n");
      return 1;
    }
    split_times.push_back(Seconds(Clock::now() - split_start));
    RemoveParts(folder);

    xdotool({"mousemove", "--window", std::to_string(main_window), "443", "100"});
    const auto window_start = Clock::now();
    Click(clicker);
    unsigned long box = 0;
    while (box == 0 && Clock::now() - window_start < std::chrono::minutes(10)) {
      const auto boxes = client.FindWindows("Zinnow");
      if (!boxes.empty())
        box = boxes.back();
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    window_times.push_back(Seconds(Clock::now() - window_start));
    // The box is mapped before it has drawn and published its text.
    for (const auto deadline = Clock::now() + std::chrono::minutes(1);
         box != 0 && client.TextProperty(box, "_QARVEL_BUTTON").empty() && Clock::now() < deadline;)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (box == 0 || client.TextProperty(box, "_QARVEL_TEXT") != "行了，哥们") {
      std::fprintf(stderr, "the window's run did not complete: [%s]\n",
                   box == 0 ? "no box" : client.TextProperty(box, "_QARVEL_TEXT").c_str());
      return 1;
    }
    client.Focus(box);
    xdotool({"key", "Return"});
    client.WaitUntilGone("Zinnow");
    RemoveParts(folder);
    std::printf("round %d: qarvel-split %.2f s, window %.2f s\n", round + 1, split_times.back(),
                window_times.back());
  }
  const double split = Median(split_times);
  const double in_window = Median(window_times);
  std::printf("median: qarvel-split %.2f s, window %.2f s, window / qarvel-split = %.3f x\n", split,
              in_window, in_window / split);
  XCloseDisplay(clicker);
  client.RequestClose(main_window);
  window.Wait(std::chrono::seconds(10));
  if (argc <= 2) fs::remove_all(folder);
  return 0;
}
