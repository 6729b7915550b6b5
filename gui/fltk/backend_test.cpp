// The FLTK backend's primitives on a private X server of 144 dots per inch:
// the display's facts that the class library decides by, the extent of a
// text, and the key strokes it reports (a key held down repeats as presses
// without releases, which the key policy tells from new presses).
// GoogleTest before Xlib, whose macros (None, Bool) it would meet.
#include <gtest/gtest.h>
// After GoogleTest.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/extensions/XTest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <memory>

#include "base/code_page.h"
#include "gui/application.h"
#include "gui/backend.h"
#include "gui/button.h"
#include "gui/font.h"
#include "gui/form.h"
#include "tests/gui/x_session.h"

namespace qarvel {
namespace {

using testing::Clock;
using testing::kPatience;

// One X server and one started backend for the whole program.
class FltkBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new testing::XvfbServer(144, 1024, 768);
    ASSERT_FALSE(server_->Display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server_->Display().c_str(), 1);
    Backend().Start();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  // Takes events until `done` or the patience runs out.
  static bool WaitUntil(const std::function<bool()>& done) {
    for (const auto deadline = Clock::now() + kPatience; Clock::now() < deadline;) {
      if (done()) return true;
      Fl::wait(0.05);
    }
    return done();
  }

  static testing::XvfbServer* server_;
};

testing::XvfbServer* FltkBackendTest::server_ = nullptr;

TEST_F(FltkBackendTest, TheDisplaysFactsAreTheServers) {
  EXPECT_EQ(Backend().DotsPerInch(), 144);
  EXPECT_EQ(Backend().WorkArea(nullptr), (TRect{0, 0, 1024, 768}));
  // X names no fonts for boxes or title bars.
  EXPECT_FALSE(Backend().SystemFont(TSystemFont::kMessage).has_value());
  EXPECT_FALSE(Backend().TitleBarHeight().has_value());
}

TEST_F(FltkBackendTest, ATextsExtentGrowsWithItsTextAndItsFont) {
  const TFont font{"Tahoma", -17};
  const TTextExtent one = Backend().TextExtent(font, "选择要拆分的xml文件");
  const TTextExtent two = Backend().TextExtent(font, "选择要拆分的xml文件\n选择");
  const TTextExtent larger = Backend().TextExtent({"Tahoma", -22}, "选择要拆分的xml文件");
  const TTextExtent bold = Backend().TextExtent({"Tahoma", -17, true}, "Zinnow");
  EXPECT_GT(one.width, 0);
  EXPECT_EQ(one.height, one.line_height);
  EXPECT_EQ(two.width, one.width);
  EXPECT_EQ(two.height, 2 * one.line_height);
  EXPECT_GT(larger.width, one.width);
  EXPECT_GT(larger.line_height, one.line_height);
  EXPECT_GE(bold.width, Backend().TextExtent(font, "Zinnow").width);
}

// XTEST's key strokes on a shown form whose focused button counts its
// clicks: a press presses it, the server's repeats of the held key press
// nothing, and after the release a new press presses it again.
TEST_F(FltkBackendTest, AHeldKeyIsReportedAsRepeatsOfItsPress) {
  TApplication application;
  TScopedApplication scoped(application);
  TForm form("KeyForm");
  form.SetCaption("keys");
  form.SetClientSize(200, 80);
  TButton* button = form.Create<TButton>("Button", {10, 10, 75, 25});
  button->SetCaption("OK");
  button->SetTabOrder(0);
  int clicks = 0;
  button->OnClick = [&clicks](TObject*) { ++clicks; };
  form.Show();
  Fl_Window* window = Fl::first_window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitUntil([&] {
    XWindowAttributes attributes{};
    return fl_xid(window) != 0 && XGetWindowAttributes(fl_display, fl_xid(window), &attributes) &&
           attributes.map_state == IsViewable;
  }));
  XSetInputFocus(fl_display, fl_xid(window), RevertToParent, CurrentTime);
  const unsigned int key = XKeysymToKeycode(fl_display, XK_Return);
  // The presses of the key that reach the program, repeats included.
  static int presses = 0;
  static unsigned int watched = 0;
  presses = 0;
  watched = key;
  Fl::add_system_handler(
      [](void* event, void*) {
        const auto* x_event = static_cast<const XEvent*>(event);
        if (x_event->type == KeyPress && x_event->xkey.keycode == watched) ++presses;
        return 0;
      },
      nullptr);
  // A few milliseconds apart, as a hand strikes keys (a release and a press
  // of one moment would be taken for a repeat).
  auto stroke = [&](bool press) {
    XTestFakeKeyEvent(fl_display, key, press ? True : False, 20);
    XFlush(fl_display);
  };
  stroke(true);
  ASSERT_TRUE(WaitUntil([&] { return clicks == 1 && presses >= 4; }))
      << clicks << " clicks, " << presses << " presses";
  stroke(false);
  stroke(true);
  ASSERT_TRUE(WaitUntil([&] { return clicks >= 2; }));
  stroke(false);
  // The repeats came before the second press: they pressed nothing.
  EXPECT_EQ(clicks, 2);
  form.Close();
}

}  // namespace
}  // namespace qarvel
