// The window program end to end: a real window on a private X server, driven
// by xdotool as a user would drive it, looked at through its pixels.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "tests/gui/window_session.h"
#include "tests/gui/x_session.h"
#include "tests/gui/xdnd_source.h"

namespace qarvel::testing {
namespace {

namespace fs = std::filesystem;

// Layout of the main window (its definition, at 96 dots per inch).
constexpr Area kLabel{24, 16, 112, 13};
constexpr Area kEditInside{24 + 3, 50 + 3, 353 - 6, 21 - 6};
constexpr Area kGoInside{406 + 4, 88 + 4, 75 - 8, 25 - 8};
constexpr Area kBarInside{24 + 1, 98 + 1, 353 - 2, 9 - 2};
// Inside the bar's frame and the one-pixel gap around its blocks.
constexpr Area kBarBlocks{24 + 2, 98 + 2, 353 - 4, 9 - 4};

bool IsWhite(std::uint32_t pixel) { return pixel == 0xFFFFFF; }
bool IsDark(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 80 && ((pixel >> 8) & 0xFF) < 80 && (pixel & 0xFF) < 80;
}
bool IsBlock(std::uint32_t pixel) { return pixel == 0x000080; }

// A feed of `items` items of 5 lines behind a 3-line header.
void WriteFeed(const fs::path& path, int items) {
  std::ofstream out(path, std::ios::binary);
  out << "<rss>\n<channel>\n<title>t</title>\n";
  for (int i = 0; i < items; ++i) out << "<item>\n<a>" << i << "</a>\n<b/>\n<c/>\n</item>\n";
  out << "</channel>\n</rss>\n";
}

// A window drawn whole: its label is there, and two grabs in a row are the
// same, so that none of its controls is still being painted.
Capture GrabDrawn(WindowSession& session) {
  Capture last;
  return session.GrabWhen([&](const Capture& c) {
    const bool steady = c.width > 0 && c.width == last.width && c.height == last.height &&
                        c.rgb == last.rgb && c.At(0, 0) != 0;
    last = c;
    return steady && c.Count(kLabel.left, kLabel.top, kLabel.width, kLabel.height, IsDark) > 0;
  });
}

// A session at 96 dots per inch without a window manager, for each test.
class WindowTest : public ::testing::Test, protected WindowSession {
 protected:
  void SetUp() override {
    const std::string problem = Start();
    ASSERT_EQ(problem, "");
  }

  static int Count(const Capture& capture, const Area& area, bool (*test)(std::uint32_t)) {
    return capture.Count(area.left, area.top, area.width, area.height, test);
  }

  // A feed of three part files typed into the edit, and the focus moved on
  // with Tab to the start button; the pointer rests on the main window (the
  // keys go there once a box has gone, as nobody gives the focus back
  // without a window manager), and the keys that reach the window are
  // counted from now on.
  void TypeAFeedAndTabToStart() {
    const fs::path feed = Folder() / "feed.xml";
    WriteFeed(feed, 2000);
    ClickAt(24 + 100, 50 + 10);
    Type(feed.string());
    Key("Tab");
    Key("Tab");
    Do({"mousemove", "--window", std::to_string(Window()), "30", "20"});
    Client().WatchKeys(Window());
  }
};

TEST_F(WindowTest, SplitsAFeedFromTheKeyboardAndOpensItsFolder) {
  // Drawn whole: not yet the black of a window never drawn.
  Capture start = GrabDrawn(*this);
  ASSERT_EQ(start.width, 489);
  ASSERT_EQ(start.height, 133);
  fs::create_directories(QARVEL_ARTEFACTS);
  EXPECT_TRUE(start.SavePng(QARVEL_ARTEFACTS "/main_window.png"));
  // The application's title names its windows' class (the taskbar groups by
  // it) and its 32 x 32 icon is theirs.
  EXPECT_EQ(Client().TextProperty(Window(), "WM_CLASS"), std::string("Zinnow\0Zinnow\0", 14));
  // The title in WM_NAME too, in an encoding that X can read it from, for
  // whoever does not read _NET_WM_NAME (screen readers' bridges among them).
  const XClient::Name name = Client().WmName(Window());
  EXPECT_EQ(name.text, kMainTitle);
  EXPECT_EQ(name.encoding, "COMPOUND_TEXT");
  const std::vector<long> icon = Client().CardinalProperty(Window(), "_NET_WM_ICON");
  ASSERT_EQ(icon.size(), 2u + 32u * 32u);
  EXPECT_EQ(icon[0], 32);
  EXPECT_EQ(icon[1], 32);
  // The empty edit, the disabled start button (no dark text), the empty bar.
  EXPECT_EQ(Count(start, kEditInside, IsWhite), kEditInside.width * kEditInside.height);
  EXPECT_EQ(Count(start, kGoInside, IsDark), 0);
  EXPECT_EQ(Count(start, kBarInside, IsBlock), 0);

  // The focus starts on the browse button; Tab passes the disabled start
  // button and reaches the edit.
  const fs::path feed = Folder() / "feed.xml";
  WriteFeed(feed, 2000);  // 10,005 lines: three part files
  Client().Focus(Window());
  Key("Tab");
  Type(feed.string());
  Capture typed = GrabWhen([&](const Capture& c) { return Count(c, kGoInside, IsDark) > 0; });
  EXPECT_GT(Count(typed, kEditInside, IsDark), 0);
  EXPECT_GT(Count(typed, kGoInside, IsDark), 0) << "typing did not enable the start button";

  // Tab: edit -> browse -> start; Space presses it.
  Key("Tab");
  Key("Tab");
  Key("space");
  CloseBox("行了，哥们", "Return");
  // The folder reaches the opener only after the box has closed.
  ASSERT_TRUE(WaitForOpened(Folder().string() + "/\n")) << Opened();
  for (int part = 1; part <= 3; ++part) {
    EXPECT_TRUE(fs::exists(Folder() / ("feed_" + std::to_string(part) + ".xml"))) << part;
  }
  EXPECT_FALSE(fs::exists(Folder() / "feed_4.xml"));
  Capture done = GrabWhen(
      [&](const Capture& c) { return IsBlock(c.At(kBarInside.left + 348, kBarInside.top + 3)); });
  EXPECT_GT(Count(done, kBarInside, IsBlock), 0);
  EXPECT_TRUE(IsBlock(done.At(kBarInside.left + 348, kBarInside.top + 3)));

  // A second run from a click; Esc closes the box just as well.
  ClickAt(406 + 37, 88 + 12);
  CloseBox("行了，哥们", "Escape");
  ASSERT_TRUE(WaitForOpened(Folder().string() + "/\n" + Folder().string() + "/\n")) << Opened();
}

// A signal while the run writes part files (the session ending, a kill from
// a task manager) lets the part file being written finish, starts no other,
// and then ends the program as the signal would have ended it.
TEST_F(WindowTest, ASignalDuringARunLeavesNoPartFileCutOff) {
  const fs::path feed = Folder() / "big.xml";
  constexpr int kItems = 3'000'000;  // 15 million lines: 3,000 part files
  WriteFeed(feed, kItems);
  ClickAt(24 + 100, 50 + 10);
  Type(feed.string());
  Capture typed = GrabWhen([&](const Capture& c) { return Count(c, kGoInside, IsDark) > 0; });
  ASSERT_GT(Count(typed, kGoInside, IsDark), 0);
  ClickAt(406 + 37, 88 + 12);
  const fs::path first = Folder() / "big_1.xml";
  for (int wait = 0; wait < 30'000 && !fs::exists(first); ++wait) ::usleep(1000);
  ASSERT_TRUE(fs::exists(first)) << "the run did not start";
  ASSERT_EQ(::kill(Program().Pid(), SIGTERM), 0);
  const std::optional<int> status = Program().Wait(std::chrono::seconds(30));
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;

  int parts = 0;
  while (fs::exists(Folder() / ("big_" + std::to_string(parts + 1) + ".xml"))) ++parts;
  EXPECT_LT(parts, kItems * 5 / 5000) << "the run ended before the signal came";
  for (int part = 1; part <= parts; ++part) {
    std::ifstream in(Folder() / ("big_" + std::to_string(part) + ".xml"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(bytes.ends_with("</item>\r\n </channel>\r\n</rss>\r\n")) << part << " is cut off";
  }
  EXPECT_FALSE(fs::exists(Folder() / ("big_" + std::to_string(parts + 2) + ".xml")));
}

TEST_F(WindowTest, EnterPressesTheFocusedButtonAndNoOther) {
  const fs::path feed = Folder() / "feed.xml";
  WriteFeed(feed, 2000);
  ClickAt(24 + 100, 50 + 10);
  Type(feed.string());
  // In the edit, Enter presses nothing: no button is the default. Then on
  // the browse button it opens the dialog, and no box came before it.
  Key("Return");
  Key("Tab");
  Key("Return");
  const unsigned long dialog = Client().WaitForWindow(kDialogTitle);
  ASSERT_NE(dialog, 0u) << "Return on the browse button opened no dialog";
  EXPECT_TRUE(Client().FindWindows(kBoxTitle).empty()) << "Return in the edit started a run";
  Client().Focus(dialog);
  Key("Escape");
  ASSERT_TRUE(Client().WaitUntilGone(kDialogTitle));
  // The keypad's Enter and Return on the start button, which keeps the focus
  // after the box.
  Client().Focus(Window());
  Key("Tab");
  Key("KP_Enter");
  CloseBox("行了，哥们", "Escape");
  Client().Focus(Window());
  Key("Return");
  CloseBox("行了，哥们", "Escape");
  EXPECT_TRUE(WaitForOpened(Folder().string() + "/\n" + Folder().string() + "/\n")) << Opened();
}

// Return held down on the message box, with real key input (XTEST): its
// press closes the box, and neither its repeats nor its release reach the
// window, where the start button kept the focus, so no run starts again. A
// new press then starts one, as a click would.
TEST_F(WindowTest, ReturnHeldOnTheBoxStartsNoRun) {
  TypeAFeedAndTabToStart();
  Key("space");
  const unsigned long box = WaitForBox();
  ASSERT_NE(box, 0u);
  Client().WatchKeys(Window());
  Client().Focus(box);
  Do({"keydown", "Return"});
  ASSERT_TRUE(Client().WaitUntilGone(kBoxTitle)) << "Return did not close the box";
  // Held until the server has repeated it to the window five times.
  const bool repeated = Client().WaitForKeyPresses(5);
  Do({"keyup", "Return"});
  ASSERT_TRUE(repeated) << "the held key did not repeat to the window";
  // A later event: the logo's click reaches the opener once every key before
  // it has been handled, and only while no box is open (a run's box would
  // hold it).
  const std::string folder = Folder().string() + "/\n";
  const std::string home = "https://www.mossbay.example/\n";
  ClickAt(360 + 60, 6 + 17);
  EXPECT_TRUE(WaitForOpened(folder + home)) << Opened();
  EXPECT_TRUE(Client().FindWindows(kBoxTitle).empty()) << "a repeat started a run";
  // A deliberate press on the start button, which has the focus.
  Client().Focus(Window());
  Key("Return");
  CloseBox("行了，哥们", "Escape");
  EXPECT_TRUE(WaitForOpened(folder + home + folder)) << Opened();
}

// Return held down on the start button: one run, and its box stays open
// through the repeats (they press no button, the box's neither) until a new
// press closes it.
TEST_F(WindowTest, ReturnHeldOnTheStartButtonRunsOnceAndTheBoxWaits) {
  TypeAFeedAndTabToStart();
  Client().Focus(Window());
  Do({"keydown", "Return"});
  const unsigned long box = WaitForBox();
  const bool repeated = box != 0 && Client().WaitForKeyPresses(6);
  Do({"keyup", "Return"});
  ASSERT_NE(box, 0u) << "Return on the start button started no run";
  ASSERT_TRUE(repeated) << "the held key did not repeat";
  // A later event: a drag over the window, which it refuses while a box is
  // open; had a repeat closed the box, the window would take the file.
  XdndSource source(Display());
  ASSERT_TRUE(source.Connected());
  const DropOutcome probe =
      source.Drop(Window(), Scaled(100), Scaled(60), "text/uri-list", "file:///tmp/other.xml\r\n");
  ASSERT_TRUE(probe.answered) << "the window did not answer the drag";
  EXPECT_FALSE(probe.accepted) << "the box was gone before the repeats ended";
  EXPECT_EQ(Client().FindWindows(kBoxTitle).size(), 1u);
  CloseBox("行了，哥们", "Escape");
  EXPECT_TRUE(WaitForOpened(Folder().string() + "/\n")) << Opened();
}

TEST_F(WindowTest, AMissingSourceIsShownAndTheWindowGoesOn) {
  const fs::path missing = Folder() / "missing.xml";
  ClickAt(24 + 100, 50 + 10);
  Type(missing.string());
  ClickAt(406 + 37, 88 + 12);
  CloseBox("Cannot open file \"" + missing.string() + "\". No such file or directory.", "Return");
  EXPECT_TRUE(Program().Running());

  // The window takes input again at once: a source of 4999 lines now.
  const fs::path short_feed = Folder() / "missing.xml";
  {
    std::ofstream out(short_feed);
    for (int i = 0; i < 4999; ++i) out << "<x/>\n";
  }
  ClickAt(406 + 37, 88 + 12);
  CloseBox("不用拆分", "Escape");
  EXPECT_FALSE(fs::exists(Folder() / "opened"));
}

TEST_F(WindowTest, ASourceOfMoreThan65535LinesFillsTheBar) {
  const fs::path feed = Folder() / "long.xml";
  WriteFeed(feed, 14'000);  // 70,005 lines
  ClickAt(24 + 100, 50 + 10);
  Type(feed.string());
  ClickAt(406 + 37, 88 + 12);
  CloseBox("行了，哥们", "Return");
  Capture done = GrabWhen(
      [&](const Capture& c) { return IsBlock(c.At(kBarInside.left + 348, kBarInside.top + 3)); });
  // Every block of the bar is drawn: the run's last position equals its
  // maximum, the line count. The blocks, 3 x 5 pixels two apart, fill the
  // inside of the bar but for the one-pixel gap along its frame.
  EXPECT_TRUE(IsBlock(done.At(kBarBlocks.left, kBarBlocks.top)));
  EXPECT_TRUE(IsBlock(done.At(kBarInside.left + 348, kBarInside.top + 3)));
  EXPECT_EQ(Count(done, kBarBlocks, IsBlock), 70 * 3 * 5);
  EXPECT_EQ(Count(done, kBarInside, IsBlock), Count(done, kBarBlocks, IsBlock));
  EXPECT_TRUE(fs::exists(Folder() / "long_15.xml"));
}

TEST_F(WindowTest, TheOpenDialogTakesANewNameWithItsDefaultExtension) {
  ClickAt(24 + 100, 50 + 10);
  Type("typed first");
  ClickAt(406 + 37, 46 + 12);
  const unsigned long dialog = Client().WaitForWindow(kDialogTitle);
  ASSERT_NE(dialog, 0u) << "the open dialog did not appear";
  Client().Focus(dialog);
  // Its file-name field has the focus and offers the folder it opened in,
  // the program's current folder: add the name of a file that does not
  // exist, without extension.
  Type("chosen");
  Key("Return");
  ASSERT_TRUE(Client().WaitUntilGone(kDialogTitle));

  // The chosen path replaced the typed text: the run reports it.
  ClickAt(406 + 37, 88 + 12);
  CloseBox(
      "Cannot open file \"" + (Folder() / "chosen.xml").string() + "\". No such file or directory.",
      "Return");
}

TEST_F(WindowTest, TheTabKeySelectsTheEditsWholeText) {
  ClickAt(24 + 100, 50 + 10);
  Type("first text");
  // Edit -> browse -> start -> edit: arriving by Tab selects the whole text,
  // so typing replaces it.
  Key("Tab");
  Key("Tab");
  Key("Tab");
  const fs::path typed = Folder() / "second.xml";
  Type(typed.string());
  ClickAt(406 + 37, 88 + 12);
  CloseBox("Cannot open file \"" + typed.string() + "\". No such file or directory.", "Return");
}

TEST_F(WindowTest, ResizingKeepsEveryControlInPlace) {
  const Capture before = GrabDrawn(*this);
  Client().Resize(Window(), 700, 300);
  const std::uint32_t face = before.At(0, 0);
  const Capture larger = GrabWhen([&](const Capture& c) {
    return c.width == 700 && c.height == 300 && c.At(699, 299) == face &&
           Count(c, kLabel, IsDark) > 0;
  });
  ASSERT_EQ(larger.height, 300);
  // Everything designed is drawn where it was; the new room is empty.
  for (int y = 0; y < 133; ++y) {
    for (int x = 0; x < 489; ++x) {
      ASSERT_EQ(larger.At(x, y), before.At(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(larger.Count(489, 0, 700 - 489, 300, [&](std::uint32_t p) { return p != face; }), 0);
  Client().Resize(Window(), 300, 80);
  const Capture smaller = GrabWhen([&](const Capture& c) {
    return c.width == 300 && c.height == 80 && Count(c, kLabel, IsDark) > 0 &&
           c.At(299, 79) == before.At(299, 79);
  });
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 300; ++x) ASSERT_EQ(smaller.At(x, y), before.At(x, y)) << x << "," << y;
  }
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProcessWithZero) {
  Client().RequestClose(Window());
  const std::optional<int> status = Program().Wait(kPatience);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// Nothing of the program is kept between runs: with the open dialog shown,
// text typed and the window closed, its home folder (the session's own) is as
// empty as before, no preference file of FLTK's or of its file chooser
// among it.
TEST_F(WindowTest, NothingIsKeptBetweenRuns) {
  ClickAt(406 + 37, 46 + 12);
  const unsigned long dialog = Client().WaitForWindow(kDialogTitle);
  ASSERT_NE(dialog, 0u) << "the open dialog did not appear";
  Client().Focus(dialog);
  Key("Escape");
  ASSERT_TRUE(Client().WaitUntilGone(kDialogTitle));
  ClickAt(24 + 100, 50 + 10);
  Type("typed");
  Client().RequestClose(Window());
  const std::optional<int> status = Program().Wait(kPatience);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  std::vector<std::string> kept;
  for (const auto& entry : fs::recursive_directory_iterator(Home()))
    kept.push_back(entry.path().string());
  EXPECT_EQ(kept, std::vector<std::string>{});
}

// A close request that comes during a run (the window manager's close, as
// openbox sends it for Alt+F4) waits for the run: the run ends, its box is
// shown and stays until the user closes it, the folder opens as after any
// completed run, and then the window closes and the program ends with 0.
// The request is sent after the click that starts the run, so the program
// takes it only once the run holds the thread.
TEST(CloseDuringARunTest, TheRunEndsItsBoxWaitsAndThenTheProgramEnds) {
  WindowSession session(96, /*managed=*/true);
  ASSERT_EQ(session.Start(), "");
  const fs::path feed = session.Folder() / "feed.xml";
  WriteFeed(feed, 2000);  // 10,005 lines: three part files
  session.ClickAt(24 + 100, 50 + 10);
  session.Type(feed.string());
  session.ClickAt(406 + 37, 88 + 12);
  session.Client().RequestClose(session.Window());

  // The box draws itself, and then says so, only once the X server has
  // exposed it, which comes after the close request in the program's events:
  // the program has taken the request by then, and the box is still there.
  const unsigned long box = session.WaitForBox();
  ASSERT_NE(box, 0u) << "the close took the message box away";
  EXPECT_EQ(session.Client().TextProperty(box, "_QARVEL_TEXT"), "行了，哥们");
  EXPECT_FALSE(session.Client().FindWindows(kBoxTitle).empty());
  EXPECT_FALSE(session.Client().FindWindows(kMainTitle).empty());
  EXPECT_TRUE(session.Program().Running());
  EXPECT_TRUE(fs::exists(session.Folder() / "feed_3.xml"));
  EXPECT_EQ(session.Opened(), "") << "the folder opened before the box was closed";

  session.Client().Focus(box);
  session.Key("Return");
  EXPECT_TRUE(session.WaitForOpened(session.Folder().string() + "/\n")) << session.Opened();
  const std::optional<int> status = session.Program().Wait(kPatience);
  ASSERT_TRUE(status.has_value()) << "the program did not end after the box";
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// A failure text with a path of 134 characters and no blank, on a screen 800
// pixels wide: the failure display stays on the screen, its button with it.
TEST(LongTextTest, TheFailureDisplayOfALongPathStaysOnASmallScreen) {
  WindowSession session(96, /*managed=*/false, 800, 600);
  ASSERT_EQ(session.Start(), "");
  const std::string path = "/nonexistent/" + std::string(134 - 13 - 4, 'x') + ".xml";
  ASSERT_EQ(path.size(), 134u);
  session.ClickAt(24 + 100, 50 + 10);
  session.Type(path);
  session.ClickAt(406 + 37, 88 + 12);
  const unsigned long box = session.WaitForBox();
  ASSERT_NE(box, 0u) << "no failure display";
  EXPECT_EQ(session.Client().TextProperty(box, "_QARVEL_TEXT"),
            "Cannot open file \"" + path + "\". No such file or directory.");
  const XClient::Place place = session.Client().PlaceOf(box);
  std::printf("failure display at %d,%d, %d x %d on an 800 x 600 screen\n", place.left, place.top,
              place.width, place.height);
  EXPECT_GE(place.left, 0);
  EXPECT_LE(place.left + place.width, 800);
  EXPECT_GE(place.top, 0);
  EXPECT_LE(place.top + place.height, 600);
  fs::create_directories(QARVEL_ARTEFACTS);
  EXPECT_TRUE(session.Client()
                  .Grab(session.Client().Root())
                  .SavePng(QARVEL_ARTEFACTS "/long_path_failure_display_screen.png"));
  session.Client().Focus(box);
  session.Key("Return");
  EXPECT_TRUE(session.Client().WaitUntilGone(kBoxTitle));
}

// Started with a feed's path as its one argument, as a file manager's "Open
// with" starts it: the path is in the edit and the start button enabled, as
// if typed, and no run has started; the start button then splits that feed.
// (The path is relative to the program's folder, the session's.)
TEST(StartArgumentTest, OnePathFillsTheEditAndEnablesStartWithoutARun) {
  WindowSession session;
  ASSERT_EQ(session.Start({"feed.xml"}), "");
  WriteFeed(session.Folder() / "feed.xml", 2000);  // 10,005 lines: three part files
  auto count = [](const Capture& c, const Area& a, bool (*test)(std::uint32_t)) {
    return c.Count(a.left, a.top, a.width, a.height, test);
  };
  // Drawn whole: a window not yet drawn is black, which would pass for text.
  const Capture shown = GrabDrawn(session);
  EXPECT_GT(count(shown, kEditInside, IsDark), 0) << "the path is not in the edit";
  EXPECT_GT(count(shown, kGoInside, IsDark), 0) << "the start button is not enabled";
  EXPECT_FALSE(fs::exists(session.Folder() / "feed_1.xml")) << "a run started by itself";
  session.ClickAt(406 + 37, 88 + 12);
  session.CloseBox("行了，哥们", "Return");
  EXPECT_TRUE(fs::exists(session.Folder() / "feed_3.xml"));
}

// With more than one path, the first is in the edit and, once the window is
// there, the message box says that one file is split at a time.
TEST(StartArgumentTest, MorePathsGiveTheFirstAndTheBoxSaysSo) {
  WindowSession session;
  ASSERT_EQ(session.Start({"feed.xml", "other.xml"}), "");
  WriteFeed(session.Folder() / "feed.xml", 2000);
  session.CloseBox("一次只拆分一个文件：给出了 2 个，路径框里是第一个", "Return");
  session.ClickAt(406 + 37, 88 + 12);
  session.CloseBox("行了，哥们", "Return");
  EXPECT_TRUE(fs::exists(session.Folder() / "feed_3.xml"));
  EXPECT_FALSE(fs::exists(session.Folder() / "other_1.xml"));
}

// --help and --version answer on standard output and end with 0, without a
// display, as desktop programs on Linux do; an unknown option is a usage
// error, said on standard error, with 2.
TEST(StartupTest, HelpAndVersionPrintWithoutADisplayAndEndWithZero) {
  char pattern[] = "/tmp/qarvel-startup-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  for (const std::string option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const fs::path output = fs::path(pattern) / "output";
    const std::string command = std::string("DISPLAY=:65000 '") + QARVEL_BINARY + "' " + option +
                                " >'" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = ReadFile(output);
    if (option == "--help") {
      EXPECT_EQ(text.rfind("Usage: qarvel [OPTION] [FILE]...\n", 0), 0u) << text;
    } else {
      // One line: the name and the version.
      EXPECT_EQ(text.rfind("qarvel ", 0), 0u) << text;
      EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    }
  }
  const fs::path output = fs::path(pattern) / "output";
  const fs::path errors = fs::path(pattern) / "errors";
  const std::string command = std::string("DISPLAY=:65000 '") + QARVEL_BINARY + "' -x feed.xml >'" +
                              output.string() + "' 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(ReadFile(output), "");
  EXPECT_EQ(ReadFile(errors),
            "qarvel: unknown option '-x'. To open a file of that name, write ./-x or -- -x\n"
            "Run with --help for more information.\n");
  fs::remove_all(pattern);
}

TEST(StartupTest, WithoutADisplayTheProgramReportsAndEndsWithOne) {
  char pattern[] = "/tmp/qarvel-startup-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path errors = fs::path(pattern) / "errors";
  // A display that no server serves.
  ChildProcess program({QARVEL_BINARY}, {"DISPLAY=:65000"}, pattern, -1, false, errors.string());
  const std::optional<int> status = program.Wait(kPatience);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  const std::string report = ReadFile(errors);
  fs::remove_all(pattern);
  EXPECT_EQ(report.rfind("Application Error\nException EDisplayError in module qarvel at ", 0), 0u)
      << report;
  EXPECT_NE(report.find(".\nCannot open display \":65000\".\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace qarvel::testing
