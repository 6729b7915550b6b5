// What the run has to tell, below its message in the box, in a real window
// at 96 and at 192 dots per inch under a window manager: the box says it in
// the window's words and stays on the screen. Screenshots of the window and
// of the box at each density go to the artefacts folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/gui/window_session.h"
#include "tests/gui/x_session.h"

namespace qarvel::testing {
namespace {

namespace fs = std::filesystem;

std::string Artefact(int dpi, const std::string& what) {
  fs::create_directories(QARVEL_ARTEFACTS);
  return std::string(QARVEL_ARTEFACTS) + "/notes_" + std::to_string(dpi) + "_" + what + ".png";
}

class NotesTest : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Densities, NotesTest, ::testing::Values(96, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Dpi";
                         });

// A feed of 2000 items with a stray line after the first (line 9), and two
// part files of an earlier, longer run beside it.
TEST_P(NotesTest, TheBoxSaysWhatTheRunLeftOutAndStaysOnTheScreen) {
  const int dpi = GetParam();
  WindowSession session(dpi, /*managed=*/true);
  ASSERT_EQ(session.Start(), "");
  const fs::path feed = session.Folder() / "feed.xml";
  {
    std::ofstream out(feed, std::ios::binary);
    out << "<rss>\n<channel>\n<title>t</title>\n";
    for (int i = 0; i < 2000; ++i) {
      out << "<item>\n<a>" << i << "</a>\n<b/>\n<c/>\n</item>\n";
      if (i == 0) out << "stray\n";
    }
    out << "</channel>\n</rss>\n";
  }
  std::ofstream(session.Folder() / "feed_4.xml") << "earlier\n";
  std::ofstream(session.Folder() / "feed_5.xml") << "earlier\n";
  session.ClickAt(24 + 100, 50 + 10);
  session.Type(feed.string());
  // The window with the path typed, drawn whole, before the run.
  Capture last;
  const Capture typed = session.GrabWhen([&](const Capture& c) {
    const bool steady = c.width > 0 && c.At(0, 0) != 0 && c.width == last.width &&
                        c.height == last.height && c.rgb == last.rgb;
    last = c;
    return steady;
  });
  EXPECT_TRUE(typed.SavePng(Artefact(dpi, "main_window")));
  session.ClickAt(406 + 37, 88 + 12);

  const unsigned long box = session.WaitForBox();
  ASSERT_NE(box, 0u) << "no message box";
  EXPECT_EQ(session.Client().TextProperty(box, "_QARVEL_TEXT"),
            "行了，哥们\n\n"
            "头部之后有 1 行不在完整的 item 中，没有写进拆分文件：第 9 行\n"
            "旁边还有 2 个不是这次写的拆分文件：feed_4.xml 到 feed_5.xml（没有改动）");
  const XClient::Place place = session.Client().PlaceOf(box);
  std::printf("%d dpi: main window %dx%d, message box %dx%d at %d,%d\n", dpi,
              session.Client().SizeOf(session.Window()).width,
              session.Client().SizeOf(session.Window()).height, place.width, place.height,
              place.left, place.top);
  EXPECT_GE(place.left, 0);
  EXPECT_GE(place.top, 0);
  EXPECT_LE(place.left + place.width, 1024);
  EXPECT_LE(place.top + place.height, 768);
  EXPECT_TRUE(session.Client().Grab(box).SavePng(Artefact(dpi, "message_box")));
  EXPECT_TRUE(
      session.Client().Grab(session.Client().Root()).SavePng(Artefact(dpi, "message_box_screen")));
  session.Client().Focus(box);
  session.Key("Return");
  EXPECT_TRUE(session.WaitForOpened(session.Folder().string() + "/\n")) << session.Opened();
  EXPECT_EQ(ReadFile(session.Folder() / "feed_4.xml"), "earlier\n");
}

// A header of 6,000 lines makes every part file larger than the limit (part 1
// holds no item, each of the 3,000 after it one): the box names those after
// part 1 as one range, and it and its OK button stay on the screen.
TEST_P(NotesTest, AHeaderLongerThanTheLimitGivesABoxOnTheScreen) {
  const int dpi = GetParam();
  WindowSession session(dpi, /*managed=*/true);
  ASSERT_EQ(session.Start(), "");
  const fs::path feed = session.Folder() / "s.xml";
  {
    std::ofstream out(feed, std::ios::binary);
    out << "<rss>\n<channel>\n";
    for (int i = 0; i < 5998; ++i) out << "<h/>\n";
    for (int i = 0; i < 3000; ++i) out << "<item>\n<a/>\n</item>\n";
    out << "</channel>\n</rss>\n";
  }
  session.ClickAt(24 + 100, 50 + 10);
  session.Type(feed.string());
  session.ClickAt(406 + 37, 88 + 12);
  const unsigned long box = session.WaitForBox();
  ASSERT_NE(box, 0u) << "no message box";
  EXPECT_EQ(
      session.Client().TextProperty(box, "_QARVEL_TEXT"),
      "行了，哥们\n\n"
      "s_1.xml 有 6003 行，超过 5000 行的上限：头部本身就这么大\n"
      "s_2.xml 到 s_3001.xml 这 3000 个拆分文件各有 6005 行，超过 5000 行的上限：每个里都有一个 "
      "item 就有 3 行\n"
      "s_1.xml 里没有 item：声明、头部和第一个 item 合起来超过了上限，导入它只会得到空的 feed");
  const XClient::Place place = session.Client().PlaceOf(box);
  std::printf("%d dpi: the box of 3,000 large part files %dx%d at %d,%d\n", dpi, place.width,
              place.height, place.left, place.top);
  EXPECT_GE(place.left, 0);
  EXPECT_GE(place.top, 0);
  EXPECT_LE(place.left + place.width, 1024);
  EXPECT_LE(place.top + place.height, 768);
  EXPECT_TRUE(
      session.Client().Grab(session.Client().Root()).SavePng(Artefact(dpi, "large_parts_screen")));
  session.Client().Focus(box);
  session.Key("Return");
  EXPECT_TRUE(session.WaitForOpened(session.Folder().string() + "/\n")) << session.Opened();
  EXPECT_TRUE(fs::exists(session.Folder() / "s_3001.xml"));
}

}  // namespace
}  // namespace qarvel::testing
