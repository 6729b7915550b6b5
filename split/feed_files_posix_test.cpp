#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "split/feed_files.h"
#include "tests/support/failure_text.h"
#include "tests/support/test_files.h"

namespace qarvel {
namespace {

using testing::FailureText;
using testing::ReadBytes;
using testing::ScopedTempDir;
using testing::WriteBytes;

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

// Runs `body` in a child process as an unprivileged user, so that permission
// checks apply even when the tests run as root. Returns the child's exit code.
int RunAsNobody(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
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
    EXPECT_EQ(FailureText<EFCreateError>([&] { SavePartFile(lines, held); }),
              "Cannot create file \"" + held + "\". Device or resource busy");
    EXPECT_EQ(ReadBytes(held), "old");
  }
  SavePartFile(lines, held);
  EXPECT_EQ(ReadBytes(held), "new\r\n");
}

// Assembled in a buffer, or written as the lines lie (all CR LF) with writev.
TEST(FeedFilesTest, FullDiskGivesWriteErrorAndLeavesTheFile) {
  for (const std::string_view text : {"x\n", "x\r\n"}) {
    ScopedTempDir dir;
    const std::string part = dir.File("feed_1.xml");
    std::filesystem::create_symlink("/dev/full", part);
    LineList lines = LineList::FromBytes(text);
    lines.Append("y");
    EXPECT_EQ(FailureText<EWriteError>([&] { SavePartFile(lines, part); }), "Stream write error");
    EXPECT_TRUE(std::filesystem::is_symlink(part));
  }
}

}  // namespace
}  // namespace qarvel
