// Dropping onto the main window, from a drag-and-drop source of the tests'
// own, as files are dropped from a file manager.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tests/gui/window_session.h"
#include "tests/gui/x_session.h"
#include "tests/gui/xdnd_source.h"

namespace qarvel::testing {
namespace {

namespace fs = std::filesystem;

constexpr Area kGoInside{406 + 4, 88 + 4, 75 - 8, 25 - 8};
constexpr Area kEditInside{24 + 3, 50 + 3, 353 - 6, 21 - 6};

bool IsDark(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 80 && ((pixel >> 8) & 0xFF) < 80 && (pixel & 0xFF) < 80;
}
bool IsWhite(std::uint32_t pixel) { return pixel == 0xFFFFFF; }

// `path` as a file URI, every byte but the unreserved ones and "/" escaped,
// as file managers write them.
std::string FileUri(const fs::path& path) {
  std::string uri = "file://";
  for (const unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      uri += escape;
    }
  }
  return uri;
}

class DropTest : public ::testing::Test, protected WindowSession {
 protected:
  void SetUp() override {
    const std::string problem = Start();
    ASSERT_EQ(problem, "");
    source_ = std::make_unique<XdndSource>(Display());
    ASSERT_TRUE(source_->Connected());
  }

  // Drops `data` at the designed point (x, y) of the main window.
  DropOutcome DropAt(int x, int y, const std::string& type, const std::string& data) {
    return source_->Drop(Window(), Scaled(x), Scaled(y), type, data);
  }

  int Count(const Capture& capture, const Area& area, bool (*test)(std::uint32_t)) {
    return capture.Count(Scaled(area.left), Scaled(area.top), Scaled(area.width),
                         Scaled(area.height), test);
  }
  bool StartEnabled(const Capture& capture) { return Count(capture, kGoInside, IsDark) > 0; }

  // The drop started no run: a later click on the logo reaches the opener,
  // which it does only once the drop has been handled and while no box is
  // open (a run's box would hold it), and no box is there.
  bool NoRunStarted() {
    const std::string before = Opened();
    ClickAt(360 + 60, 6 + 17);
    if (!WaitForOpened(before + "https://www.mossbay.example/\n")) return false;
    return Client().FindWindows(kBoxTitle).empty();
  }

  void ExpectRunReports(const fs::path& path) {
    ClickAt(406 + 37, 88 + 12);
    CloseBox("Cannot open file \"" + path.string() + "\". No such file or directory.", "Return");
  }

  std::unique_ptr<XdndSource> source_;
};

TEST_F(DropTest, AFileDroppedAnywhereSetsThePathAndEnablesStart) {
  // Two files from a file manager, the first with a blank and a Chinese
  // character in its name, dropped on the edit: the first one's path is
  // the edit's text, the change event enables the start button, and no run
  // starts.
  const fs::path first = Folder() / "a b中.xml";
  const fs::path second = Folder() / "second.xml";
  const DropOutcome dropped =
      DropAt(100, 60, "text/uri-list", FileUri(first) + "\r\n" + FileUri(second) + "\r\n");
  EXPECT_TRUE(dropped.accepted);
  EXPECT_TRUE(dropped.requested);
  EXPECT_TRUE(dropped.finished);
  EXPECT_TRUE(StartEnabled(GrabWhen([&](const Capture& c) { return StartEnabled(c); })))
      << "the drop did not enable the start button";
  EXPECT_TRUE(NoRunStarted()) << "a drop started a run: " << Opened();
  ExpectRunReports(first);

  // Dropped on the label, the next file replaces the whole text.
  const fs::path third = Folder() / "third.xml";
  EXPECT_TRUE(DropAt(30, 20, "text/uri-list", FileUri(third) + "\r\n").finished);
  ExpectRunReports(third);
}

TEST_F(DropTest, TextAndWebAddressesAreIgnored) {
  const struct {
    const char* type;
    const char* data;
  } kCases[] = {
      {"UTF8_STRING", "dragged text"},
      {"text/uri-list", "https://www.mossbay.example/feed.xml\r\n"},
      {"text/uri-list", "file://server/share/feed.xml\r\n"},
  };
  // Each is dropped: the window takes the data and finds no file in it.
  for (const auto& c : kCases) {
    const DropOutcome outcome = DropAt(100, 60, c.type, c.data);
    EXPECT_TRUE(outcome.requested) << c.data;
    EXPECT_TRUE(outcome.finished) << c.data;
  }
  EXPECT_TRUE(NoRunStarted()) << Opened();
  const Capture after = Client().Grab(Window());
  EXPECT_FALSE(StartEnabled(after));
  EXPECT_EQ(Count(after, kEditInside, IsWhite),
            Scaled(kEditInside.width) * Scaled(kEditInside.height))
      << "the edit took something";
}

TEST_F(DropTest, NothingIsTakenWhileABoxIsOpen) {
  const fs::path typed = Folder() / "typed.xml";
  ClickAt(24 + 100, 50 + 10);
  Type(typed.string());
  ClickAt(406 + 37, 88 + 12);
  ASSERT_NE(WaitForBox(), 0u);
  const DropOutcome outcome =
      DropAt(100, 60, "text/uri-list", FileUri(Folder() / "dropped.xml") + "\r\n");
  EXPECT_FALSE(outcome.accepted);
  CloseBox("Cannot open file \"" + typed.string() + "\". No such file or directory.", "Return");
  ExpectRunReports(typed);
}

}  // namespace
}  // namespace qarvel::testing
