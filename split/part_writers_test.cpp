#include "split/part_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qarvel {
namespace {

// Part files named by their numbers, each written only when the test's rule
// lets it, so that the writers finish them in an order the test chooses;
// one of them may fail to be made, another to take its name. Every wait
// gives up after a long time, so that a fault shows as a failure, not a hang.
class GatedFiles final : public FeedFiles {
 public:
  // Says, under the lock, whether part `number` may be written now.
  using Rule = std::function<bool(int number)>;

  std::shared_ptr<const TextStore> OpenSource(const std::string&) override { return nullptr; }
  bool Exists(const std::string&) override { return false; }
  bool IsFolder(const std::string&) override { return false; }

  std::unique_ptr<PartFile> CreatePart(const std::string& path) override {
    const int number = std::stoi(path);
    std::unique_lock lock(mutex);
    begun.insert(number);
    ++open;
    most_open = std::max(most_open, open);
    changed.notify_all();
    if (!changed.wait_for(lock, std::chrono::seconds(30), [&] { return rule(number); }))
      timed_out = true;
    begun.erase(number);
    if (number == failing_create) {
      --open;
      failed = true;
      changed.notify_all();
      throw MakeCreateError(path, "Access is denied");
    }
    return std::make_unique<Part>(*this, number);
  }

  std::mutex mutex;
  std::condition_variable changed;
  Rule rule = [](int) { return true; };
  int failing_create = 0;
  int failing_commit = 0;
  std::set<int> begun;      // being made, waiting for the rule
  std::set<int> written;    // whole, in place or not
  std::vector<int> placed;  // in the order they took their names
  int open = 0;             // made and not yet in place or dropped
  int most_open = 0;
  int dropped = 0;      // written, never put in place
  bool failed = false;  // a part failed: no more parts come
  bool timed_out = false;

 private:
  class Part final : public PartFile {
   public:
    Part(GatedFiles& files, int number) : files_(files), number_(number) {
      files_.written.insert(number);
      files_.changed.notify_all();
    }
    ~Part() override {
      std::lock_guard lock(files_.mutex);
      --files_.open;
      if (!placed_) ++files_.dropped;
      files_.changed.notify_all();
    }
    void Write(std::span<const std::string_view>) override {}
    void Commit() override {
      std::lock_guard lock(files_.mutex);
      if (number_ == files_.failing_commit) {
        files_.failed = true;
        files_.changed.notify_all();
        throw MakeCreateError(std::to_string(number_), "The name could not be taken");
      }
      files_.placed.push_back(number_);
      placed_ = true;
    }

   private:
    GatedFiles& files_;
    const int number_;
    bool placed_ = false;
  };
};

std::vector<int> Numbers(int first, int last) {
  std::vector<int> numbers;
  for (int number = first; number <= last; ++number) numbers.push_back(number);
  return numbers;
}

// Whatever order the writers finish them in (here each group of parts that
// the threads hold at once is finished last to first), part files take their
// names in part order; after one that fails, to be made or to take its name,
// none does, and every later one written is dropped.
TEST(PartWritersTest, PartsTakeTheirNamesInOrderAndNoneAfterAFailure) {
  constexpr int kParts = 24;
  for (const unsigned wanted : {1u, 4u, 8u}) {
    for (const bool at_commit : {false, true}) {
      for (const int failing : {0, 1, 5, kParts}) {
        if (at_commit && failing == 0) continue;
        SCOPED_TRACE(std::to_string(wanted) + " threads, failing " + std::to_string(failing) +
                     (at_commit ? " at its commit" : " to be made"));
        GatedFiles files;
        (at_commit ? files.failing_commit : files.failing_create) = failing;
        std::atomic<int> released{0};
        {
          RunThreads threads(wanted);
          const auto count = static_cast<std::size_t>(threads.Count());
          // A part goes on once the next is written, or when it is the
          // highest of those that hold every thread, or once a part has
          // failed (no more come).
          files.rule = [&](int number) {
            return number == kParts || files.written.count(number + 1) > 0 ||
                   (files.begun.size() == count && number == *files.begun.rbegin()) || files.failed;
          };
          PartWriters writers(files, threads, 64, 1 << 16);
          for (int number = 1; number <= kParts; ++number)
            writers.Write(number, std::to_string(number), LineList(),
                          [&](RunThreads::Lock&) { ++released; });
          if (failing == 0) {
            writers.Finish();
            EXPECT_EQ(writers.InPlace(), kParts);
          } else {
            EXPECT_THROW(writers.Finish(), EFCreateError);
            EXPECT_TRUE(writers.Failed());
            EXPECT_EQ(writers.InPlace(), failing - 1);
          }
        }
        EXPECT_FALSE(files.timed_out);
        EXPECT_EQ(files.placed, Numbers(1, failing == 0 ? kParts : failing - 1));
        EXPECT_EQ(released, kParts);  // every part's bytes let go of, written or not
        EXPECT_EQ(files.open, 0);     // every temporary file closed and gone
      }
    }
  }
}

// A stop drops every part queued whose writing has not begun; those begun
// are finished and put in place, and no part is written after the stop.
TEST(PartWritersTest, CancelDropsWhatHasNotBegun) {
  constexpr int kParts = 40;
  GatedFiles files;
  bool go = false;
  files.rule = [&](int) { return go; };
  std::atomic<int> released{0};
  RunThreads threads(4);
  PartWriters writers(files, threads, 64, 1 << 16);
  for (int number = 1; number <= kParts; ++number)
    writers.Write(number, std::to_string(number), LineList(),
                  [&](RunThreads::Lock&) { ++released; });
  std::set<int> begun;
  {
    // The three workers each hold a part.
    std::unique_lock lock(files.mutex);
    RunThreads::Lock wake(threads.Mutex());
    threads.Wake(wake);
    wake.unlock();
    ASSERT_TRUE(files.changed.wait_for(lock, std::chrono::seconds(30),
                                       [&] { return files.begun.size() == 3; }));
    begun = files.begun;
  }
  writers.Cancel();
  EXPECT_EQ(released, kParts - 3);
  {
    std::lock_guard lock(files.mutex);
    go = true;
    files.changed.notify_all();
  }
  writers.Finish();
  EXPECT_EQ(begun, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(files.placed, Numbers(1, 3));
  EXPECT_EQ(writers.InPlace(), 3);
  EXPECT_EQ(released, kParts);
  // Nothing more is queued once cancelled.
  writers.Write(kParts + 1, std::to_string(kParts + 1), LineList(),
                [&](RunThreads::Lock&) { ++released; });
  writers.Finish();
  EXPECT_EQ(files.placed, Numbers(1, 3));
  EXPECT_EQ(released, kParts + 1);
}

// However many threads write, the parts begun or written and not yet in
// place, each with a file open, stay within the bound the writers are given.
TEST(PartWritersTest, FilesOpenAtOnceStayWithinTheBound) {
  for (const std::int64_t ahead : {1, 3, 64}) {
    SCOPED_TRACE(ahead);
    GatedFiles files;
    // Part 1 waits until as many parts as may be are open, so that the
    // others pile up behind it.
    files.rule = [&](int number) {
      return number != 1 || files.open >= std::min<std::int64_t>(ahead, 8);
    };
    RunThreads threads(8);
    PartWriters writers(files, threads, ahead, 1 << 16);
    for (int number = 1; number <= 100; ++number)
      writers.Write(number, std::to_string(number), LineList(), [](RunThreads::Lock&) {});
    writers.Finish();
    EXPECT_FALSE(files.timed_out);
    EXPECT_EQ(files.placed, Numbers(1, 100));
    EXPECT_LE(files.most_open, ahead);
  }
}

}  // namespace
}  // namespace qarvel
