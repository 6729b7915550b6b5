// The source as a run holds it: open and shared until its lines go, and a
// failure, never a crash or a part file of other text, when another program
// shortens or rewrites it during the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "split/feed_files.h"
#include "split/file_store.h"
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
      const LineList lines = LoadSourceLines(source);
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
  const auto store = OpenSourceStore(dir.File("empty.xml"));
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

    const LineList lines = LoadSourceLines(source);
    ASSERT_EQ(::truncate(source.c_str(), 100), 0);  // our lock does not stop this
    const std::string part = dir.File("feed_1.xml");
    EXPECT_EQ(FailureText<EFOpenError>([&] { SavePartFile(lines, part); }), expected);
    EXPECT_FALSE(fs::exists(part));
    EXPECT_EQ(FailureText<EFOpenError>([&] { lines.CheckIntact(); }), expected);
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

// On one thread and on two: with two, the scanner may be reading the text
// when the cut comes, and its short read is met on the worker thread.
TEST(SourceFileTest, ARunOverASourceChangedMidwayEndsWithTheOpenFailure) {
  for (const int round : {0, 1, 2, 3}) {
    const bool shorten = round % 2 == 0;
    const RunThreads threads = round < 2 ? RunThreads::One : RunThreads::Two;
    SCOPED_TRACE(std::string(shorten ? "shortened" : "rewritten at the same size") +
                 (threads == RunThreads::One ? ", one thread" : ", two threads"));
    ScopedTempDir dir;
    const std::string source = dir.File("feed.xml");
    WriteBytes(source, ManyLines(20'000));
    // An hour old, so that the change shows however coarse the clock.
    fs::last_write_time(source, fs::file_time_type::clock::now() - std::chrono::hours(1));
    Changer changer(source, shorten);
    RunSettings settings;
    settings.line_limit = 100;
    settings.threads = threads;
    try {
      RunSplitting(source, changer, settings);
      ADD_FAILURE() << "the run completed";
    } catch (const EFOpenError& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "Cannot open file \"" + source + "\". Input/output error");
      EXPECT_EQ(failure.Cause(), SourceFailure::kChanged);
    }
    EXPECT_TRUE(changer.done);
    // The part files written before the change are whole and hold only the
    // old text; the one being made when it was seen is gone, and none after.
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
