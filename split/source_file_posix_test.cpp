// The source as a run holds it: open and shared until the run ends, and a
// failure, never a crash or a part file of other text, when another program
// shortens or rewrites it during the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "split/feed_files.h"
#include "split/part_file_name.h"
#include "split/source_file.h"
#include "split/splitting_run.h"
#include "tests/support/failure_text.h"
#include "tests/support/test_files.h"

namespace qarvel {
namespace {

namespace fs = std::filesystem;
using testing::FailureText;
using testing::ReadBytes;
using testing::ScopedTempDir;
using testing::WriteBytes;

// Lines spread over many blocks, so that a cut leaves most of them unread.
std::string ManyLines(int count, const std::string& eol = "\n") {
  std::string text = "<rss>" + eol;
  for (int i = 0; i < count; ++i)
    text += "<item>" + eol + "<p>" + std::to_string(i) + "</p>" + eol + "</item>" + eol;
  return text + "</rss>" + eol;
}

TEST(SourceFileTest, APartFileThatIsTheSourceUnderAnotherNameCannotReplaceIt) {
  ScopedTempDir dir;
  const std::string source = dir.File("feed.xml");
  const std::string bytes = ManyLines(10);
  WriteBytes(source, bytes);
  const struct {
    const char* name;
    void (*make)(const fs::path&, const fs::path&);
  } kCases[] = {
      {"hard link", [](const fs::path& to, const fs::path& at) { fs::create_hard_link(to, at); }},
      {"symbolic link", [](const fs::path& to, const fs::path& at) { fs::create_symlink(to, at); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string part = dir.File("feed_2.xml");
    fs::remove(part);
    c.make(source, part);
    {
      const SourceLines held = LoadSourceLines(source);
      LineList lines;
      lines.AppendLines(*held.store, 0, bytes.size(), {held.size(), held.size(), false});
      EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, part); }),
                "Cannot create file \"" + part + "\". Device or resource busy");
      EXPECT_EQ(ReadBytes(source), bytes);
    }
    // Once its lines are gone the source is closed, and the name may be
    // replaced: the part file takes the name, the source keeps its text.
    LineList other;
    other.Append("x");
    SavePartFile(other, part);
    EXPECT_EQ(ReadBytes(part), "x\r\n");
    EXPECT_EQ(ReadBytes(source), bytes);
  }
}

TEST(SourceFileTest, EmptySourceReadsNothing) {
  ScopedTempDir dir;
  WriteBytes(dir.File("empty.xml"), "");
  const auto store = std::make_shared<const SourceFile>(dir.File("empty.xml"));
  EXPECT_EQ(store->Size(), 0u);
  EXPECT_NO_THROW(store->CheckIntact(false));
}

// With LF ends the part is read and converted, with CR LF read as it is; both
// fail before anything is written, and no part file stays.
TEST(SourceFileTest, ASourceShortenedBeforeItsLinesAreReadLeavesNoPartFile) {
  for (const std::string eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol.size());
    ScopedTempDir dir;
    const std::string source = dir.File("feed.xml");
    WriteBytes(source, ManyLines(20'000, eol));
    const std::string expected = "Cannot open file \"" + source + "\". Input/output error";

    const std::string bytes = ReadBytes(source);
    const SourceLines held = LoadSourceLines(source);
    LineList lines;
    lines.AppendLines(*held.store, 0, bytes.size(),
                      {held.size(), eol.size() == 1 ? held.size() : 0, false});
    ASSERT_EQ(::truncate(source.c_str(), 100), 0);  // our lock does not stop this
    const std::string part = dir.File("feed_1.xml");
    EXPECT_EQ(FailureText<EFOpenError>([&] { SavePartFile(lines, part); }), expected);
    EXPECT_FALSE(fs::exists(part));
    EXPECT_FALSE(fs::exists(TemporaryPartName(part)));
    EXPECT_EQ(FailureText<EFOpenError>([&] { held.store->CheckIntact(); }), expected);
  }
}

// A receiver that changes the source, as another program would, once the
// scan has passed line 2000 (about twenty part files of 100 lines).
struct Changer final : RunReceiver {
  Changer(std::string path, bool shorten) : path(std::move(path)), shorten(shorten) {}
  void ProgressMaximum(std::int64_t) override {}
  void ProgressPosition(std::int64_t position) override {
    if (done || position < 2000) return;
    if (shorten) {
      done = ::truncate(path.c_str(), 4096) == 0;
    } else {
      // The same size, other bytes: every read comes up whole.
      std::string bytes = ReadBytes(path);
      std::replace(bytes.begin(), bytes.end(), 'p', 'q');
      WriteBytes(path, bytes);
      done = true;
    }
  }
  std::string path;
  bool shorten;
  bool done = false;
};

// On one thread and on several, where the windows are read and part files
// written on other threads when the change comes.
TEST(SourceFileTest, ARunOverASourceChangedMidwayEndsWithTheOpenFailure) {
  for (const int round : {0, 1, 2, 3}) {
    const bool shorten = round % 2 == 0;
    const unsigned threads = round < 2 ? 1 : 8;
    SCOPED_TRACE(std::string(shorten ? "shortened" : "rewritten at the same size") + ", " +
                 std::to_string(threads) + " threads");
    ScopedTempDir dir;
    const std::string source = dir.File("feed.xml");
    WriteBytes(source, ManyLines(20'000));
    // An hour old, so that the change shows however coarse the clock.
    fs::last_write_time(source, fs::file_time_type::clock::now() - std::chrono::hours(1));
    Changer changer(source, shorten);
    RunSettings settings;
    settings.line_limit = 100;
    settings.threads = threads;
    // Windows of a few hundred lines: the change is seen within a window or
    // two of where it came.
    settings.window_size = 4 << 10;
    try {
      RunSplitting(source, changer, settings);
      ADD_FAILURE() << "the run completed";
    } catch (const EFOpenError& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "Cannot open file \"" + source + "\". Input/output error");
      EXPECT_EQ(failure.Cause(), SourceFailure::kChanged);
    }
    EXPECT_TRUE(changer.done);
    // The part files written before the change was seen are whole and hold
    // only the old text; none after them took its name.
    int parts = 0;
    while (fs::exists(dir.File("feed_" + std::to_string(parts + 1) + ".xml"))) ++parts;
    EXPECT_GT(parts, 10);
    EXPECT_LT(parts, 40);
    EXPECT_FALSE(fs::exists(dir.File("feed_" + std::to_string(parts + 2) + ".xml")));
    for (int part = 1; part <= parts; ++part) {
      const std::string bytes = ReadBytes(dir.File("feed_" + std::to_string(part) + ".xml"));
      EXPECT_TRUE(bytes.ends_with("</item>\r\n </channel>\r\n</rss>\r\n")) << part;
      EXPECT_EQ(bytes.find('\0'), std::string::npos) << part;
      EXPECT_EQ(bytes.find("<q>"), std::string::npos) << part;
    }
  }
}

}  // namespace
}  // namespace qarvel
