// The window program at 96, 144 and 192 dots per inch under a window
// manager: the boxes and the open dialog scale with the main window and speak
// in its font, their OK button is plain, the boxes are dialogs of the main
// window, the disabled start button has the classic look, the logo covers
// its box. Screenshots of each go to
// the artefacts folder. What the boxes say is the same in every folder and at
// both densities, so that their sizes compare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/gui/window_session.h"
#include "tests/gui/x_session.h"

namespace qarvel::testing {
namespace {

namespace fs = std::filesystem;

bool IsDark(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 80 && ((pixel >> 8) & 0xFF) < 80 && (pixel & 0xFF) < 80;
}

// The rows of `area` from the first that holds a dark pixel to the last of
// that run: the height of a line of text, drawn dark.
int InkHeight(const Capture& capture, const Area& area) {
  int first = -1;
  for (int y = area.top; y < area.top + area.height; ++y) {
    const bool ink = capture.Count(area.left, y, area.width, 1, IsDark) > 0;
    if (ink && first < 0) first = y;
    if (!ink && first >= 0) return y - first;
  }
  return first < 0 ? 0 : area.top + area.height - first;
}

std::uint32_t Gray(std::uint32_t pixel) { return (pixel >> 8) & 0xFF; }

// The OK button of a box: centred in its lower half, found by its black
// right and bottom edges.
Area OkButton(const Capture& box) {
  int right = -1, bottom = -1;
  for (int y = box.height / 2; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x)
      if (box.At(x, y) == 0x000000) right = std::max(right, x), bottom = std::max(bottom, y);
  int top = bottom;
  while (top > box.height / 2 && box.At(right, top - 1) == 0x000000) --top;
  const int left = box.width - 1 - right;
  return {left, top, right - left + 1, bottom - top + 1};
}

// The bounding box of the pixels of `area` that differ from `face`.
Area InkBox(const Capture& capture, const Area& area, std::uint32_t face) {
  int left = area.left + area.width, right = -1, top = area.top + area.height, bottom = -1;
  for (int y = area.top; y < area.top + area.height; ++y)
    for (int x = area.left; x < area.left + area.width; ++x)
      if (capture.At(x, y) != face) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return {left, top, right - left + 1, bottom - top + 1};
}

// The box's OK button shows its caption alone, centred: no symbol beside it
// (such as FLTK's return arrow), and no wider than `widest` of the button.
void CheckPlainOkButton(const Capture& box, const WindowSession& session, double widest) {
  const Area ok = OkButton(box);
  ASSERT_GT(ok.width, session.Scaled(40)) << "no OK button found";
  // Inside its frame and its focus mark.
  const int inset = session.Scaled(5);
  const Area inside{ok.left + inset, ok.top + inset, ok.width - 2 * inset, ok.height - 2 * inset};
  const Area ink = InkBox(box, inside, box.At(1, 1));
  ASSERT_GT(ink.width, 0) << "no caption on the OK button";
  const int gap_left = ink.left - ok.left;
  const int gap_right = ok.left + ok.width - (ink.left + ink.width);
  EXPECT_LE(std::abs(gap_left - gap_right), session.Scaled(2))
      << "caption at " << gap_left << " from the left, " << gap_right << " from the right";
  EXPECT_LT(ink.width, ok.width * widest);
}

// A box is a dialog of the main window, as a message box is: transient for
// it, of the dialog type, movable and closable only (a minimised box would
// take the main window with it). The box asks for that in its Motif hints.
// openbox 3.6 offers no maximising or resizing for it, but keeps minimising
// for every normal or dialog window whatever the Motif functions, the dialog
// type, the transient owner or the modal state say, set before the map or
// after (it takes iconify away from menus, toolbars and splash screens only),
// and still draws its minimise and maximise buttons; so minimising is not read
// from its allowed actions.
void CheckDialogOfTheMainWindow(XClient& client, unsigned long box, const WindowSession& session) {
  const std::vector<long> owner = client.CardinalProperty(box, "WM_TRANSIENT_FOR");
  ASSERT_EQ(owner.size(), 1u);
  EXPECT_EQ(static_cast<unsigned long>(owner[0]), session.Window());
  EXPECT_EQ(client.AtomNames(box, "_NET_WM_WINDOW_TYPE"),
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
  // Flags (functions, decorations), functions, decorations, input, status.
  const std::vector<long> motif = client.CardinalProperty(box, "_MOTIF_WM_HINTS");
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_EQ(motif[0] & 3, 3);
  EXPECT_EQ(motif[1], 4 | 32) << "functions other than move and close";
  EXPECT_EQ(motif[2] & (1 | 4 | 32 | 64), 0) << "all, resize handles, minimise or maximise";
  // openbox lists what it offers once it manages the box.
  std::vector<std::string> actions;
  for (const auto deadline = Clock::now() + kPatience; Clock::now() < deadline;) {
    actions = client.AtomNames(box, "_NET_WM_ALLOWED_ACTIONS");
    if (!actions.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  auto offered = [&actions](const std::string& action) {
    return std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_" + action) != actions.end();
  };
  EXPECT_TRUE(offered("CLOSE"));
  EXPECT_TRUE(offered("MOVE"));
  for (const char* action : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"})
    EXPECT_FALSE(offered(action)) << action;
}

// The disabled start button in the classic look: the border of the enabled
// browse button, and a caption in grey (about 0x808080, nothing dark) with
// a white copy showing below and right of it.
void CheckDisabledStartButton(const Capture& main, const WindowSession& session) {
  auto place = [&session](int left, int top) {
    return Area{session.Scaled(left), session.Scaled(top),
                session.Scaled(left + 75) - session.Scaled(left),
                session.Scaled(top + 25) - session.Scaled(top)};
  };
  const Area go = place(406, 88);
  const Area open = place(406, 46);
  for (int depth = 0; depth < 2; ++depth) {
    const int go_middle_x = go.left + go.width / 2, open_middle_x = open.left + open.width / 2;
    const int go_middle_y = go.top + go.height / 2, open_middle_y = open.top + open.height / 2;
    EXPECT_EQ(main.At(go_middle_x, go.top + depth), main.At(open_middle_x, open.top + depth));
    EXPECT_EQ(main.At(go_middle_x, go.top + go.height - 1 - depth),
              main.At(open_middle_x, open.top + open.height - 1 - depth));
    EXPECT_EQ(main.At(go.left + depth, go_middle_y), main.At(open.left + depth, open_middle_y));
    EXPECT_EQ(main.At(go.left + go.width - 1 - depth, go_middle_y),
              main.At(open.left + open.width - 1 - depth, open_middle_y));
  }
  const int face = static_cast<int>(Gray(main.At(2, 2)));
  double darker_x = 0, darker_y = 0, whiter_x = 0, whiter_y = 0;
  int darker = 0, whiter = 0, darkest = 255;
  for (int y = go.top + 4; y < go.top + go.height - 4; ++y) {
    for (int x = go.left + 4; x < go.left + go.width - 4; ++x) {
      const int gray = static_cast<int>(Gray(main.At(x, y)));
      if (gray < face) darker_x += x, darker_y += y, ++darker;
      if (gray > face) whiter_x += x, whiter_y += y, ++whiter;
      darkest = std::min(darkest, gray);
    }
  }
  ASSERT_GT(darker, 0) << "no caption";
  ASSERT_GT(whiter, 0) << "no white copy of the caption";
  EXPECT_NEAR(darkest, 0x80, 0x10);
  const double shift_x = whiter_x / whiter - darker_x / darker;
  const double shift_y = whiter_y / whiter - darker_y / darker;
  EXPECT_GT(shift_x, 0.5);
  EXPECT_GT(shift_y, 0.5);
  EXPECT_LT(shift_x, 3.0);
  EXPECT_LT(shift_y, 3.0);
}

// The logo covers its box at the window's scale: below and right of the
// 120 x 34 pixels that a picture left at its design size would cover, the
// box shows the picture (more than the background's one colour), not the
// window's background alone.
void CheckLogoCoversItsBox(const Capture& main, const WindowSession& session) {
  if (session.Scale() < 1.2) return;
  const int left = session.Scaled(360) + 122;
  const int top = session.Scaled(6) + 36;
  const int right = session.Scaled(360 + 118);
  const int bottom = session.Scaled(6 + 32);
  const std::uint32_t face = main.At(2, 2);
  const int covered = main.Count(left, top, right - left, bottom - top,
                                 [face](std::uint32_t pixel) { return pixel != face; });
  EXPECT_GT(covered, (right - left) * (bottom - top) / 2) << "the logo does not cover its box";
}

// What one run of the program shows at one density.
struct Seen {
  double scale = 0;
  XClient::Size main, message_box, failure_box, dialog;
  int label_ink = 0;
  int message_ink = 0;
};

std::string Artefact(int dpi, const std::string& what) {
  fs::create_directories(QARVEL_ARTEFACTS);
  return std::string(QARVEL_ARTEFACTS) + "/density_" + std::to_string(dpi) + "_" + what + ".png";
}

// Saves the box's own pixels and the whole screen, frame and all.
void SaveScreenshots(XClient& client, unsigned long window, int dpi, const std::string& what) {
  EXPECT_TRUE(client.Grab(window).SavePng(Artefact(dpi, what)));
  EXPECT_TRUE(client.Grab(client.Root()).SavePng(Artefact(dpi, what + "_screen")));
}

void Look(int dpi, Seen& seen) {
  WindowSession session(dpi, /*managed=*/true);
  const std::string problem = session.Start();
  ASSERT_EQ(problem, "");
  XClient& client = session.Client();
  seen.scale = session.Scale();
  seen.main = client.SizeOf(session.Window());
  const Area label{session.Scaled(24), session.Scaled(10), session.Scaled(140), session.Scaled(26)};
  const Capture main =
      session.GrabWhen([&](const Capture& c) { return c.width > 0 && InkHeight(c, label) > 0; });
  seen.label_ink = InkHeight(main, label);
  SaveScreenshots(client, session.Window(), dpi, "main_window");
  CheckDisabledStartButton(main, session);
  CheckLogoCoversItsBox(main, session);

  // A source too short to split: the message box.
  const fs::path short_feed = session.Folder() / "short.xml";
  std::ofstream(short_feed) << "<rss>\n<item>\n</item>\n</rss>\n";
  session.ClickAt(124, 60);
  session.Type(short_feed.string());
  session.ClickAt(443, 100);
  const unsigned long message_box = session.WaitForBox();
  ASSERT_NE(message_box, 0u) << "no message box";
  seen.message_box = client.SizeOf(message_box);
  const Capture box = client.Grab(message_box);
  seen.message_ink = InkHeight(box, {0, 0, box.width, box.height / 2});
  EXPECT_EQ(client.TextProperty(message_box, "_QARVEL_BUTTON"), "OK");
  CheckPlainOkButton(box, session, 1.0 / 3);
  CheckDialogOfTheMainWindow(client, message_box, session);
  SaveScreenshots(client, message_box, dpi, "message_box");
  client.Focus(message_box);
  session.Key("Return");
  ASSERT_TRUE(client.WaitUntilGone(kBoxTitle));

  // A source that does not exist, by a path that is the same in every run:
  // the failure display, its button in the window's language.
  session.ClickAt(124, 60);
  session.Key("ctrl+a");
  session.Type("/nonexistent/missing.xml");
  session.ClickAt(443, 100);
  const unsigned long failure_box = session.WaitForBox();
  ASSERT_NE(failure_box, 0u) << "no failure display";
  seen.failure_box = client.SizeOf(failure_box);
  EXPECT_EQ(client.TextProperty(failure_box, "_QARVEL_BUTTON"), "确定");
  // Two full-width characters take more of the button than "OK" does.
  CheckPlainOkButton(client.Grab(failure_box), session, 1.0 / 2);
  CheckDialogOfTheMainWindow(client, failure_box, session);
  SaveScreenshots(client, failure_box, dpi, "failure_display");
  client.Focus(failure_box);
  session.Key("Escape");
  ASSERT_TRUE(client.WaitUntilGone(kBoxTitle));

  // The browse button's open dialog.
  session.ClickAt(443, 58);
  const unsigned long dialog = client.WaitForWindow(kDialogTitle);
  ASSERT_NE(dialog, 0u) << "no open dialog";
  seen.dialog = client.SizeOf(dialog);
  // Drawn once its file list's white field is there.
  for (const auto deadline = Clock::now() + kPatience; Clock::now() < deadline;) {
    const Capture drawn = client.Grab(dialog);
    if (drawn.width > 0 && drawn.Count(0, 0, drawn.width, drawn.height, [](std::uint32_t p) {
          return p == 0xFFFFFF;
        }) > drawn.width * drawn.height / 4)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  SaveScreenshots(client, dialog, dpi, "open_dialog");
  client.Focus(dialog);
  session.Key("Escape");
  ASSERT_TRUE(client.WaitUntilGone(kDialogTitle));
}

TEST(DensityTest, TheBoxesAndTheOpenDialogScaleWithTheWindow) {
  Seen at96, at144, at192;
  ASSERT_NO_FATAL_FAILURE(Look(96, at96));
  ASSERT_NO_FATAL_FAILURE(Look(144, at144));
  ASSERT_NO_FATAL_FAILURE(Look(192, at192));
  std::printf("96 dpi: main %dx%d, message box %dx%d, failure display %dx%d, dialog %dx%d\n",
              at96.main.width, at96.main.height, at96.message_box.width, at96.message_box.height,
              at96.failure_box.width, at96.failure_box.height, at96.dialog.width,
              at96.dialog.height);
  std::printf("144 dpi: main %dx%d, message box %dx%d, failure display %dx%d, dialog %dx%d\n",
              at144.main.width, at144.main.height, at144.message_box.width,
              at144.message_box.height, at144.failure_box.width, at144.failure_box.height,
              at144.dialog.width, at144.dialog.height);
  std::printf("192 dpi: main %dx%d, message box %dx%d, failure display %dx%d, dialog %dx%d\n",
              at192.main.width, at192.main.height, at192.message_box.width,
              at192.message_box.height, at192.failure_box.width, at192.failure_box.height,
              at192.dialog.width, at192.dialog.height);
  std::printf("text heights: label %d / %d / %d, message %d / %d / %d\n", at96.label_ink,
              at144.label_ink, at192.label_ink, at96.message_ink, at144.message_ink,
              at192.message_ink);

  // The main window: 13-pixel text at 96 dots per inch, 20 at 144.
  EXPECT_EQ(at96.main.width, kDesignWidth);
  EXPECT_EQ(at96.main.height, kDesignHeight);
  EXPECT_EQ(at144.main.width, 752);
  EXPECT_EQ(at144.main.height, 205);
  EXPECT_EQ(at192.main.width, 978);
  EXPECT_EQ(at192.main.height, 266);
  const double scale = at144.scale / at96.scale;
  // The boxes grow with the window (their text's width does not scale to the
  // pixel), the dialog exactly.
  for (const auto& [name, small, large] :
       {std::tuple{"message box", at96.message_box, at144.message_box},
        std::tuple{"failure display", at96.failure_box, at144.failure_box}}) {
    EXPECT_NEAR(static_cast<double>(large.width) / small.width, scale, 0.04 * scale) << name;
    EXPECT_NEAR(static_cast<double>(large.height) / small.height, scale, 0.04 * scale) << name;
  }
  EXPECT_NEAR(at144.dialog.width, at96.dialog.width * scale, 1.0);
  EXPECT_NEAR(at144.dialog.height, at96.dialog.height * scale, 1.0);
  // The box's text in the window's font at the window's height.
  EXPECT_NEAR(at96.message_ink, at96.label_ink, 1);
  EXPECT_NEAR(at144.message_ink, at144.label_ink, 1);
  EXPECT_NEAR(at192.message_ink, at192.label_ink, 1);
  const double scale_192 = at192.scale / at96.scale;
  EXPECT_NEAR(static_cast<double>(at192.message_box.width) / at96.message_box.width, scale_192,
              0.06 * scale_192);
  EXPECT_NEAR(at192.dialog.width, at96.dialog.width * scale_192, 1.0);
}

// A desktop that asks for twice the density through the resource Xft.dpi
// (GNOME's and KDE's scaling on X11) gets the window at 192 dots per inch on
// a screen that says 96, as on a screen that says 192.
TEST(DensityTest, TheDesktopsXftDpiGivesTheDensity) {
  WindowSession session(96);
  ASSERT_EQ(session.Start({}, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), "");
  const XClient::Size main = session.Client().SizeOf(session.Window());
  EXPECT_EQ(main.width, 978);
  EXPECT_EQ(main.height, 266);
}

// openbox offers minimise on every dialog whatever its hints say, and would
// hide the box and the window with it: the box answers by coming back at once,
// and its window with it, so that the program never waits for a box that is
// not on the screen.
TEST(DensityTest, AMinimisedBoxComesBackWithItsWindow) {
  WindowSession session(96, /*managed=*/true);
  ASSERT_EQ(session.Start({(fs::path("/nonexistent") / "missing.xml").string()}), "");
  session.ClickAt(406 + 37, 88 + 12);
  const unsigned long box = session.WaitForBox();
  ASSERT_NE(box, 0u) << "no failure display";
  session.Client().WatchMapping(box);
  session.Client().Minimise(box);
  ASSERT_TRUE(session.Client().WaitForUnmapAndMap()) << "the box was not minimised and shown again";
  for (const auto deadline = Clock::now() + kPatience;
       !session.Client().Viewable(session.Window()) && Clock::now() < deadline;)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(session.Client().Viewable(session.Window())) << "the main window stayed hidden";
  EXPECT_TRUE(session.Client().Viewable(box));
  session.Client().Focus(box);
  session.Key("Return");
  EXPECT_TRUE(session.Client().WaitUntilGone(kBoxTitle));
}

}  // namespace
}  // namespace qarvel::testing
