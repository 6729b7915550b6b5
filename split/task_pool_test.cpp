#include "split/task_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace qarvel {
namespace {

// Every index runs once, on no worker and on many, and a failure comes back
// once all have run; a started task runs, and its work may be shared out
// again, while the thread that waits for it takes a share.
TEST(TaskPoolTest, EveryTaskRunsOnceAndFailuresComeBack) {
  for (const unsigned workers : {0u, 1u, 7u}) {
    SCOPED_TRACE(workers);
    std::atomic<int> posted{0};
    {
      TaskPool pool(workers);
      std::vector<std::atomic<int>> runs(1000);
      pool.ParallelFor(runs.size(), [&](std::size_t i) { ++runs[i]; });
      for (const auto& count : runs) EXPECT_EQ(count, 1);

      std::atomic<int> ran{0};
      EXPECT_THROW(pool.ParallelFor(100,
                                    [&](std::size_t i) {
                                      ++ran;
                                      if (i == 37) throw std::runtime_error("one fails");
                                    }),
                   std::runtime_error);
      EXPECT_EQ(ran, 100);

      std::atomic<int> shared{0};
      auto started = pool.Start([&] { pool.ParallelFor(64, [&](std::size_t) { ++shared; }); });
      pool.Wait(*started);
      EXPECT_EQ(shared, 64);
      auto failing = pool.Start([] { throw std::runtime_error("the task fails"); });
      EXPECT_THROW(pool.Wait(*failing), std::runtime_error);

      for (int i = 0; i < 50; ++i) pool.Post([&] { ++posted; });
      if (workers == 0) {
        EXPECT_EQ(posted, 50);  // run at once
      }
    }
    EXPECT_EQ(posted, 50);  // and the rest before the pool goes
  }
}

}  // namespace
}  // namespace qarvel
