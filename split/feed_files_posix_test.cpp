#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "split/feed_files.h"
#include "split/part_file_name.h"
#include "split/splitting_run.h"
#include "tests/support/failure_text.h"
#include "tests/support/line_list_text.h"
#include "tests/support/test_files.h"

namespace qarvel {
namespace {

namespace fs = std::filesystem;
using testing::FailureText;
using testing::ReadBytes;
using testing::ScopedTempDir;
using testing::WriteBytes;

using testing::AllLines;

std::string Cwd() { return std::filesystem::current_path().string(); }

// Holds a whole-file lock through an open file description of its own, as
// another program would.
class HeldLock {
 public:
  HeldLock(const std::string& path, short type)
      : fd_(::open(path.c_str(), type == F_WRLCK ? O_RDWR : O_RDONLY)) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    EXPECT_EQ(::fcntl(fd_, F_OFD_SETLK, &lock), 0);
  }
  ~HeldLock() { ::close(fd_); }

 private:
  int fd_;
};

// Whether `folder` holds a temporary part file.
bool HoldsTemporaryFile(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().string().ends_with(kTemporarySuffix)) return true;
  return false;
}

TEST(FeedFilesTest, SourceThatCannotBeOpened) {
  ScopedTempDir dir;
  const std::string folder = dir.File("folder.xml");
  std::filesystem::create_directory(folder);
  const std::string fifo = dir.File("pipe.xml");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("real"));
  std::filesystem::create_directory(dir.File("real/deeper"));
  std::filesystem::create_directory_symlink(dir.File("real/deeper"), dir.File("link"));

  const struct {
    std::string path;
    std::string text;
  } kCases[] = {
      {dir.File("missing.xml"),
       "Cannot open file \"" + dir.File("missing.xml") + "\". No such file or directory"},
      {"", "Cannot open file \"\". No such file or directory"},
      {"   ", "Cannot open file \"" + Cwd() + "/   \". No such file or directory"},
      // The text names what the system looked for: ".." goes only with a
      // real folder before it, "." and repeated slashes always.
      {"no/such/../dir/f.xml",
       "Cannot open file \"" + Cwd() + "/no/such/../dir/f.xml\". No such file or directory"},
      {dir.File("real/./deeper/..//gone.xml"),
       "Cannot open file \"" + dir.File("real/gone.xml") + "\". No such file or directory"},
      {dir.File("link/../gone.xml"),
       "Cannot open file \"" + dir.File("link/../gone.xml") + "\". No such file or directory"},
      {folder, "Cannot open file \"" + folder + "\". Is a directory"},
      {fifo, "Cannot open file \"" + fifo + "\". Invalid argument"},
      {"/dev/zero", "Cannot open file \"/dev/zero\". Invalid argument"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FailureText<EFOpenError>([&] { LoadSourceLines(c.path); }), c.text);
  }
}

TEST(FeedFilesTest, SourceHeldForWritingCannotBeOpenedButMayBeShared) {
  ScopedTempDir dir;
  const std::string source = dir.File("feed.xml");
  WriteBytes(source, "a\r\n");
  {
    HeldLock reader(source, F_RDLCK);
    EXPECT_EQ(LoadSourceLines(source).size(), 1);
  }
  HeldLock writer(source, F_WRLCK);
  EXPECT_EQ(FailureText<EFOpenError>([&] { LoadSourceLines(source); }),
            "Cannot open file \"" + source + "\". Device or resource busy");
}

// Runs `body` in a child process and returns its exit code.
int RunInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// Runs `body` in a child process as an unprivileged user, so that permission
// checks apply even when the tests run as root. Returns the child's exit code.
int RunAsNobody(const std::function<int()>& body) {
  return RunInChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 99;
    return body();
  });
}

TEST(FeedFilesTest, SourceWithoutReadPermission) {
  ScopedTempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  const std::string source = dir.File("secret.xml");
  WriteBytes(source, "a\r\n");
  ::chmod(source.c_str(), 0);
  const std::string expected = "Cannot open file \"" + source + "\". Permission denied";
  EXPECT_EQ(RunAsNobody([&] {
              try {
                LoadSourceLines(source);
              } catch (const EFOpenError& failure) {
                return std::string(failure.what()) == expected ? 0 : 1;
              }
              return 2;
            }),
            0);
}

TEST(FeedFilesTest, PartFileThatCannotBeCreatedStaysUnchanged) {
  ScopedTempDir dir;
  LineList lines;
  lines.Append("new");

  const std::string folder = dir.File("feed_1.xml");
  std::filesystem::create_directory(folder);
  EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, folder); }),
            "Cannot create file \"" + folder + "\". Is a directory");

  const std::string nowhere = dir.File("none/feed_1.xml");
  EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, nowhere); }),
            "Cannot create file \"" + nowhere + "\". No such file or directory");

  const std::string read_only = dir.File("feed_2.xml");
  WriteBytes(read_only, "old");
  ::chmod(read_only.c_str(), 0444);
  EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, read_only); }),
            "Cannot create file \"" + read_only + "\". Permission denied");
  EXPECT_EQ(ReadBytes(read_only), "old");

  const std::string held = dir.File("feed_3.xml");
  WriteBytes(held, "old");
  {
    HeldLock other(held, F_RDLCK);
    try {
      SavePartFile(lines, held);
      ADD_FAILURE() << "a held part file was replaced";
    } catch (const EFCreateError& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "Cannot create file \"" + held + "\". Device or resource busy");
      EXPECT_EQ(failure.Cause(), PartFailure::kHeld);
    }
    EXPECT_EQ(ReadBytes(held), "old");
  }
  SavePartFile(lines, held);
  EXPECT_EQ(ReadBytes(held), "new\r\n");
}

// In a folder where only a file's owner may replace it (the sticky bit), a
// part file of another user's is left as it is, even when we may write it.
TEST(FeedFilesTest, APartFileThatMayNotBeReplacedStaysAndNoTemporaryFileIsLeft) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
  ScopedTempDir dir;
  std::filesystem::permissions(dir.path(),
                               std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  const std::string part = dir.File("feed_1.xml");
  WriteBytes(part, "old");
  ::chmod(part.c_str(), 0666);
  const std::string expected = "Cannot create file \"" + part + "\". Operation not permitted";
  EXPECT_EQ(RunAsNobody([&] {
              LineList lines;
              lines.Append("new");
              try {
                SavePartFile(lines, part);
              } catch (const EFCreateError& failure) {
                return std::string(failure.what()) == expected ? 0 : 1;
              }
              return 2;
            }),
            0);
  EXPECT_EQ(ReadBytes(part), "old");
  EXPECT_FALSE(HoldsTemporaryFile(dir.path()));
}

// Saves `lines` as `part` in a child process under a file-size limit of 1000
// bytes with its signal ignored, which makes the write fail as a full disk
// does. Returns the write failure's text, its part file and its reason.
std::string SaveUnderAFileSizeLimit(const LineList& lines, const std::string& part) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  const int code = RunInChild([&] {
    ::close(pipe_fds[0]);
    const struct rlimit limit = {1000, 1000};
    ::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    try {
      SavePartFile(lines, part);
    } catch (const EWriteError& failure) {
      const std::string said =
          std::string(failure.what()) + "|" + failure.FullPath() + "|" + failure.Reason();
      return ::write(pipe_fds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size())
                 ? 0
                 : 4;
    }
    return 2;
  });
  ::close(pipe_fds[1]);
  std::string said;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, got);
  ::close(pipe_fds[0]);
  return code == 0 ? said : "child ended with " + std::to_string(code);
}

// A part file that cannot take its whole text (a full disk, a quota, a
// file-size limit) never appears under its name: an earlier run's part file
// of that name stays as it was, and the temporary file goes. Both ways of
// reading the lines into the buffer: turned into CR LF (LF lines), or as they
// lie (all CR LF); and a part name that is a link, whose target stays too.
TEST(FeedFilesTest, AWriteThatFallsShortLeavesTheNameAsItWas) {
  for (const std::string_view before : {"nothing", "file", "link"}) {
    for (const std::string_view end : {"\n", "\r\n"}) {
      SCOPED_TRACE(std::string(before));
      ScopedTempDir dir;
      const std::string part = dir.File("feed_1.xml");
      const bool link = before == "link";
      const std::string old = link ? dir.File("elsewhere.xml") : part;
      if (before != "nothing") WriteBytes(old, "an earlier run's part file");
      if (link) std::filesystem::create_symlink(old, part);
      const std::string text = std::string(4096, 'x') + std::string(end);
      const std::string twice = text + text;
      LineList lines;
      testing::AppendText(lines, twice);
      lines.Append("y");
      EXPECT_EQ(SaveUnderAFileSizeLimit(lines, part),
                "Stream write error|" + part + "|File too large");
      if (before == "nothing") {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(part)));
      } else {
        EXPECT_EQ(ReadBytes(part), "an earlier run's part file");
      }
      EXPECT_EQ(std::filesystem::is_symlink(part), link);
      EXPECT_FALSE(HoldsTemporaryFile(dir.path()));
    }
  }
}

// A file that takes the part file's name while the part file is written is
// replaced as any other, once the part file is whole.
TEST(FeedFilesTest, AFileThatTakesTheNameMeanwhileIsReplaced) {
  ScopedTempDir dir;
  const std::string part = dir.File("feed_1.xml");
  SystemFeedFiles files;
  const std::unique_ptr<PartFile> file = files.CreatePart(part);
  WriteBytes(part, "came meanwhile");
  const std::string_view text = "new\r\n";
  file->Write(std::span(&text, 1));
  file->Commit();
  EXPECT_EQ(ReadBytes(part), "new\r\n");
  EXPECT_FALSE(HoldsTemporaryFile(dir.path()));
}

// A part name that is a link to a regular file is replaced by the part file;
// the file it led to stays as it was.
TEST(FeedFilesTest, APartNameThatIsALinkIsReplacedNotWrittenThrough) {
  ScopedTempDir dir;
  const std::string target = dir.File("elsewhere.xml");
  WriteBytes(target, "old");
  for (const std::string& name : {dir.File("feed_1.xml"), dir.File("feed_2.xml")}) {
    // The second leads nowhere.
    std::filesystem::create_symlink(name.ends_with("1.xml") ? target : dir.File("gone"), name);
    LineList lines;
    lines.Append("new");
    SavePartFile(lines, name);
    EXPECT_FALSE(std::filesystem::is_symlink(name));
    EXPECT_EQ(ReadBytes(name), "new\r\n");
  }
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_FALSE(std::filesystem::exists(dir.File("gone")));
}

// Temporary files that killed runs left beside a source's part files go:
// those of the current user, unchanged for a while, that nobody holds.
// Others stay: one held (a run writing it), one still fresh (a run between
// making it and holding it), another user's, and any other name.
TEST(FeedFilesTest, TemporaryFilesLeftByKilledRunsGo) {
  ScopedTempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto make = [&](const std::string& name, bool aged) {
    WriteBytes(dir.File(name), "cut off by a kill");
    if (aged) fs::last_write_time(dir.File(name), old);
    return dir.File(name);
  };
  const std::string left = make(fs::path(TemporaryPartName("feed_3.xml", 0xabc)).string(), true);
  const std::string left_far = make(TemporaryPartName("feed_1207.xml", ~0ull), true);
  const std::string held = make(TemporaryPartName("feed_4.xml", 1), true);
  const std::string fresh = make(TemporaryPartName("feed_5.xml", 2), false);
  const std::string others = make(TemporaryPartName("feed_6.xml", 3), true);
  ASSERT_EQ(::chown(others.c_str(), 65534, 65534), ::geteuid() == 0 ? 0 : -1);
  const std::string other_source = make(TemporaryPartName("feed.old_1.xml", 4), true);
  const std::string not_a_part = make("feed_7.xml.qarvel-tmp", true);
  HeldLock other_run(held, F_WRLCK);

  SystemFeedFiles().RemoveLeftovers(dir.File("feed_"));
  EXPECT_FALSE(fs::exists(left));
  EXPECT_FALSE(fs::exists(left_far));
  EXPECT_TRUE(fs::exists(held));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_EQ(fs::exists(others), ::geteuid() == 0);  // root could give it away
  EXPECT_TRUE(fs::exists(other_source));
  EXPECT_TRUE(fs::exists(not_a_part));
}

// Two part files of the same name written at once, as two runs over one
// folder do: each goes under a temporary name of its own, and each takes the
// name whole.
TEST(FeedFilesTest, TwoWritersOfOnePartNeverMeet) {
  ScopedTempDir dir;
  const std::string part = dir.File("feed_1.xml");
  WriteBytes(part, "an earlier run's");
  SystemFeedFiles files;
  for (int round = 0; round < 20; ++round) {
    const std::unique_ptr<PartFile> first = files.CreatePart(part);
    const std::unique_ptr<PartFile> second = files.CreatePart(part);
    const std::string_view a = "first\r\n";
    const std::string_view b = "second\r\n";
    first->Write(std::span(&a, 1));
    second->Write(std::span(&b, 1));
    (round % 2 ? first : second)->Commit();
    EXPECT_EQ(ReadBytes(part), round % 2 ? "first\r\n" : "second\r\n");
    (round % 2 ? second : first)->Commit();
    EXPECT_EQ(ReadBytes(part), round % 2 ? "second\r\n" : "first\r\n");
  }
  EXPECT_FALSE(HoldsTemporaryFile(dir.path()));
}

// Part file names that are no regular file are refused before anything is
// written, emptied or waited for, directly or through a link.
TEST(FeedFilesTest, PartFileNamesThatAreNoRegularFileAreRefused) {
  ScopedTempDir dir;
  const std::string fifo = dir.File("fifo.xml");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socket_path = dir.File("socket.xml");
  const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
  ASSERT_EQ(::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    std::string name;
    std::string target;  // what the name is, or leads to
    std::string reason;
  } kCases[] = {
      {"null_link.xml", "/dev/null", "Is a character device, not a regular file"},
      {"zero_link.xml", "/dev/zero", "Is a character device, not a regular file"},
      {"fifo_link.xml", fifo, "Is a FIFO, not a regular file"},
      {"", fifo, "Is a FIFO, not a regular file"},
      {"", socket_path, "Is a socket, not a regular file"},
  };
  LineList lines;
  lines.Append("x");
  for (const auto& c : kCases) {
    const std::string part = c.name.empty() ? c.target : dir.File(c.name);
    if (!c.name.empty()) std::filesystem::create_symlink(c.target, part);
    SCOPED_TRACE(part);
    EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, part); }),
              "Cannot create file \"" + part + "\". " + c.reason);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(part)));
  }
  ::close(socket_fd);
  EXPECT_FALSE(HoldsTemporaryFile(dir.path()));
}

// Lines spread over many blocks, so that a cut leaves most of them unread.
std::string ManyLines(int count, const std::string& eol = "\n") {
  std::string text = "<rss>" + eol;
  for (int i = 0; i < count; ++i)
    text += "<item>" + eol + "<p>" + std::to_string(i) + "</p>" + eol + "</item>" + eol;
  return text + "</rss>" + eol;
}

TEST(FeedFilesTest, APartFileThatIsTheSourceUnderAnotherNameCannotReplaceIt) {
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
      lines.AppendLines(*held.store, AllLines(held));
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

TEST(FeedFilesTest, EmptySourceReadsNothing) {
  ScopedTempDir dir;
  WriteBytes(dir.File("empty.xml"), "");
  const auto store = SystemFeedFiles().OpenSource(dir.File("empty.xml"));
  EXPECT_EQ(store->Size(), 0u);
  EXPECT_NO_THROW(store->CheckIntact(false));
}

// With LF ends the part is read and converted, with CR LF read as it is; both
// fail before anything is written, and no part file stays.
TEST(FeedFilesTest, ASourceShortenedBeforeItsLinesAreReadLeavesNoPartFile) {
  for (const std::string eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol.size());
    ScopedTempDir dir;
    const std::string source = dir.File("feed.xml");
    WriteBytes(source, ManyLines(20'000, eol));
    const std::string expected =
        "Cannot read file \"" + source + "\". It was changed by another program during the run";

    const SourceLines held = LoadSourceLines(source);
    LineList lines;
    lines.AppendLines(*held.store, AllLines(held));
    ASSERT_EQ(::truncate(source.c_str(), 100), 0);  // our lock does not stop this
    const std::string part = dir.File("feed_1.xml");
    EXPECT_EQ(FailureText<EFOpenError>([&] { SavePartFile(lines, part); }), expected);
    EXPECT_FALSE(fs::exists(part));
    EXPECT_FALSE(HoldsTemporaryFile(dir.path()));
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
TEST(FeedFilesTest, ARunOverASourceChangedMidwayEndsWithTheOpenFailure) {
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
      EXPECT_EQ(
          std::string(failure.what()),
          "Cannot read file \"" + source + "\". It was changed by another program during the run");
      EXPECT_EQ(failure.Cause(), SourceFailure::kChanged);
    }
    EXPECT_TRUE(changer.done);
    // The part files written before the change was seen (how many depends on
    // how far the writers had got) are whole and hold only the old text;
    // none after them took its name.
    int parts = 0;
    while (fs::exists(dir.File("feed_" + std::to_string(parts + 1) + ".xml"))) ++parts;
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

TEST(FeedFilesTest, ExistsSeesFilesFoldersAndWhatLinksLeadTo) {
  ScopedTempDir dir;
  WriteBytes(dir.File("feed_1.xml"), "x");
  std::filesystem::create_directory(dir.File("feed_2.xml"));
  std::filesystem::create_symlink(dir.File("gone"), dir.File("feed_3.xml"));
  std::filesystem::create_directory_symlink(dir.File("feed_2.xml"), dir.File("out"));
  SystemFeedFiles files;
  EXPECT_TRUE(files.Exists(dir.File("feed_1.xml")));
  EXPECT_TRUE(files.Exists(dir.File("feed_2.xml")));
  EXPECT_FALSE(files.Exists(dir.File("feed_3.xml")));
  EXPECT_FALSE(files.Exists(dir.File("feed_4.xml")));
  EXPECT_FALSE(files.Exists(""));
  // Only a folder is one, also through a link.
  EXPECT_FALSE(files.IsFolder(dir.File("feed_1.xml")));
  EXPECT_TRUE(files.IsFolder(dir.File("feed_2.xml")));
  EXPECT_TRUE(files.IsFolder(dir.File("out")));
  EXPECT_TRUE(files.IsFolder(dir.path().string()));
  EXPECT_FALSE(files.IsFolder(dir.File("feed_4.xml")));
  EXPECT_FALSE(files.IsFolder(""));
}

}  // namespace
}  // namespace qarvel
