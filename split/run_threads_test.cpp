#include "split/run_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace qarvel {
namespace {

// A gate that tests open and wait for; a wait gives up after a long time, so
// that a fault shows as a failure rather than a hang.
class Gate {
 public:
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool WaitOpen() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// Every index runs once, on the calling thread alone and on many, and a
// failure comes back once all have run; a started task runs, and its work
// may be shared out again, while the thread that waits for it takes a share;
// posted tasks all run before the threads go, each told a thread's number.
TEST(RunThreadsTest, EveryTaskRunsOnceAndFailuresComeBack) {
  for (const unsigned wanted : {1u, 2u, 8u}) {
    SCOPED_TRACE(wanted);
    std::atomic<int> posted{0};
    std::atomic<bool> numbers_in_range{true};
    {
      RunThreads threads(wanted);
      EXPECT_EQ(threads.Count(), wanted);
      std::vector<std::atomic<int>> runs(1000);
      threads.ParallelFor(runs.size(), [&](std::size_t i, unsigned thread) {
        ++runs[i];
        if (thread >= wanted) numbers_in_range = false;
      });
      for (const auto& count : runs) EXPECT_EQ(count, 1);

      std::atomic<int> ran{0};
      EXPECT_THROW(threads.ParallelFor(100,
                                       [&](std::size_t i, unsigned) {
                                         ++ran;
                                         if (i == 37) throw std::runtime_error("one fails");
                                       }),
                   std::runtime_error);
      EXPECT_EQ(ran, 100);

      std::atomic<int> shared{0};
      auto started = threads.Start(
          [&](unsigned) { threads.ParallelFor(64, [&](std::size_t, unsigned) { ++shared; }); });
      threads.Wait(*started);
      EXPECT_EQ(shared, 64);
      auto failing = threads.Start([](unsigned) { throw std::runtime_error("the task fails"); });
      EXPECT_THROW(threads.Wait(*failing), std::runtime_error);

      RunThreads::Lock lock(threads.Mutex());
      for (int i = 0; i < 50; ++i)
        threads.Post(
            lock,
            [&](unsigned thread) {
              ++posted;
              if (thread >= wanted) numbers_in_range = false;
            },
            i % 10 == 0);
    }
    EXPECT_EQ(posted, 50);  // all before the threads went
    EXPECT_TRUE(numbers_in_range);
  }
}

// A free thread takes a share of a ParallelFor (the scan that the calling
// thread waits for) before a posted task (a part file), whatever was queued
// first.
TEST(RunThreadsTest, SharesComeBeforePostedTasks) {
  RunThreads threads(2);
  ASSERT_EQ(threads.Count(), 2u);
  std::mutex mutex;
  std::vector<std::string> order;
  const auto note = [&](const std::string& what) {
    std::lock_guard lock(mutex);
    order.push_back(what);
  };
  // The one worker is held in a task of its own while the rest is queued.
  Gate worker_held, share_started;
  auto holding = threads.Start([&](unsigned) { worker_held.WaitOpen(); });
  {
    RunThreads::Lock lock(threads.Mutex());
    // Each announces what it did, as every task that a wait may be for.
    for (int i = 0; i < 3; ++i)
      threads.Post(
          lock,
          [&](unsigned) {
            note("post");
            RunThreads::Lock announce(threads.Mutex());
            threads.Changed(announce);
          },
          true);
  }
  threads.ParallelFor(2, [&](std::size_t index, unsigned) {
    if (index == 0) {
      // The calling thread takes the first share, lets the worker go and
      // waits for it to take the second.
      worker_held.Open();
      EXPECT_TRUE(share_started.WaitOpen());
      return;
    }
    note("share");
    share_started.Open();
  });
  threads.Wait(*holding);
  {
    // The posts, run by whichever thread comes to them.
    RunThreads::Lock lock(threads.Mutex());
    threads.WaitUntil(lock, [&] {
      std::lock_guard noted(mutex);
      return order.size() == 4;
    });
  }
  EXPECT_EQ(order, (std::vector<std::string>{"share", "post", "post", "post"}));
}

// While the calling thread waits, it hears about every kWaitStep on one
// clock; what that throws ends the wait, and it is not asked again.
TEST(RunThreadsTest, AWaitingCallingThreadIsToldAndItsFailureEndsTheWait) {
  int calls = 0;
  RunThreads threads(2, [&] {
    if (++calls == 2) throw std::runtime_error("stop waiting");
  });
  Gate held, taken;
  auto started = threads.Start([&](unsigned) {
    taken.Open();
    held.WaitOpen();
  });
  // On the worker, not on the thread that waits, which would take it itself.
  ASSERT_TRUE(taken.WaitOpen());
  EXPECT_THROW(threads.Wait(*started), std::runtime_error);
  EXPECT_EQ(calls, 2);
  held.Open();
  threads.Wait(*started);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace qarvel
