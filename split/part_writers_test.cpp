#include "split/part_writers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qarvel {
namespace {

// Part files that take longer the lower their number, so that the writers
// finish them in the reverse order; one of them may fail.
class SlowFirstFiles final : public FeedFiles {
 public:
  SlowFirstFiles(int parts, int failing) : parts_(parts), failing_(failing) {}

  std::shared_ptr<const TextStore> OpenSource(const std::string&) override { return nullptr; }
  std::unique_ptr<WrittenPart> WritePartFile(const LineList&, const std::string& path) override {
    const int number = std::stoi(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(parts_ - number));
    if (number == failing_) throw MakeCreateError(path, "Access is denied");
    return std::make_unique<Part>(*this, path);
  }

  std::mutex mutex;
  std::vector<std::string> placed;  // in the order they took their names
  std::atomic<int> dropped{0};      // written, never put in place

 private:
  class Part final : public WrittenPart {
   public:
    Part(SlowFirstFiles& files, std::string path) : files_(files), path_(std::move(path)) {}
    ~Part() override {
      if (!placed_) ++files_.dropped;
    }
    void Commit() override {
      std::lock_guard lock(files_.mutex);
      files_.placed.push_back(path_);
      placed_ = true;
    }

   private:
    SlowFirstFiles& files_;
    std::string path_;
    bool placed_ = false;
  };

  const int parts_;
  const int failing_;
};

// Whatever order the writers finish them in, part files take their names in
// part order; after one that fails, none does, and every later one written is
// dropped. On no worker, on a few and on many.
TEST(PartWritersTest, PartsTakeTheirNamesInOrderAndNoneAfterAFailure) {
  constexpr int kParts = 24;
  for (const unsigned workers : {0u, 3u, 7u}) {
    for (const int failing : {0, 1, 5, kParts}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, failing " + std::to_string(failing));
      SlowFirstFiles files(kParts, failing);
      std::atomic<int> released{0};
      {
        TaskPool pool(workers);
        PartWriters writers(files, pool);
        for (int number = 1; number <= kParts; ++number)
          writers.Write(number, std::to_string(number), LineList(), [&] { ++released; });
        if (failing == 0) {
          writers.Finish();
          EXPECT_EQ(writers.InPlace(), kParts);
        } else {
          EXPECT_THROW(writers.Finish(), EFCreateError);
          EXPECT_TRUE(writers.Failed());
          EXPECT_EQ(writers.InPlace(), failing - 1);
        }
      }
      std::vector<std::string> expected;
      for (int number = 1; number <= (failing == 0 ? kParts : failing - 1); ++number)
        expected.push_back(std::to_string(number));
      EXPECT_EQ(files.placed, expected);
      EXPECT_EQ(released, kParts);  // every part's bytes let go of, written or not
      // Those after the failing one were dropped, or never written.
      EXPECT_LE(files.dropped, failing == 0 ? 0 : kParts - failing);
    }
  }
}

}  // namespace
}  // namespace qarvel
