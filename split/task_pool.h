// The threads of a splitting run: a few workers beside the calling thread.
// The scan of a window is shared out over all of them (ParallelFor), started
// ahead on a worker while the calling thread packs the window before it
// (Start), and part files are written (Post) in the time between. Work for
// the scan is taken before part files.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qarvel {

/// What a thread does while it waits for others: some other work, saying
/// whether it found any (then the wait looks again at once). When it found
/// none, the thread sleeps until it is woken or TaskPool::kWaitStep has
/// passed, and asks again.
using Idle = std::function<bool()>;

class TaskPool {
 public:
  /// Starts `workers` threads; with none, every task runs on the calling
  /// thread at once.
  explicit TaskPool(unsigned workers);
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  /// Runs every task queued and not yet run, then joins the workers.
  ~TaskPool();

  unsigned Workers() const { return static_cast<unsigned>(workers_.size()); }

  /// Runs task(0) ... task(count - 1), each once, on the calling thread and
  /// on every worker that is free or becomes free, and returns when all have
  /// run. Rethrows the first failure of a task once all have ended (the
  /// others still run). One ParallelFor at a time, from any one thread.
  void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& task);

  /// A task started with Start.
  class Started {
   private:
    friend class TaskPool;
    bool finished_ = false;  // guarded by the pool's mutex
    std::exception_ptr failure_;
  };
  /// Runs `task` on a worker, before any posted task, or at once when there
  /// is no worker. Wait for it before the pool goes.
  std::shared_ptr<Started> Start(std::function<void()> task);
  /// Waits until `started` has run, and rethrows its failure; meanwhile the
  /// waiting thread does what `idle` does (HelpOnce when it is empty).
  void Wait(Started& started, const Idle& idle = {});

  /// Runs one task that waits for a worker, if any, on the calling thread:
  /// the task started or a share of a ParallelFor before a posted one. Says
  /// whether it ran one. So a thread that waits for others takes its part of
  /// the work instead of leaving its core idle.
  bool HelpOnce();

  /// How long a thread that waits for others sleeps at a time
  /// (std::chrono comes with <condition_variable>).
  static constexpr std::chrono::milliseconds kWaitStep{50};

  /// Queues `task` to run on a worker, after the tasks posted before it, or
  /// runs it now when there is no worker. It must not throw. Safe on any
  /// thread.
  void Post(std::function<void()> task);

 private:
  struct Shared;  // what a ParallelFor's helpers share
  struct Urgent {
    const Shared* of = nullptr;    // the ParallelFor it helps, if any
    const Started* job = nullptr;  // or the task started, if it is one
    std::function<void()> task;
  };
  void Work();
  // Under the lock: the next task, a share of a ParallelFor or a task
  // started before a posted one; empty when there is none.
  std::function<void()> TakeTask();
  static void Help(Shared& shared);
  // Wakes one sleeping worker, unless one is waking already: waking a thread
  // is costly on some machines, so the thread that queues work wakes at most
  // one, and each worker that wakes wakes the next while work is left.
  void WakeOne(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable wake_;    // the workers'
  std::condition_variable waiter_;  // the thread in Wait's
  std::deque<Urgent> urgent_;
  std::deque<std::function<void()>> posted_;
  unsigned sleeping_ = 0;  // workers waiting for work
  bool waking_ = false;    // one of them has been woken and not yet taken work
  bool stopping_ = false;
  std::vector<std::thread> workers_;  // last: they start once the rest is ready
};

/// Waits, under `lock` (of `changes`'s mutex), until `ready()`: doing what
/// `idle` does meanwhile, with the lock let go of, and sleeping on `changes`
/// when it found nothing to do.
template <class Ready>
void WaitDoing(std::unique_lock<std::mutex>& lock, std::condition_variable& changes, Ready ready,
               const Idle& idle) {
  while (!ready()) {
    lock.unlock();
    const bool busy = idle && idle();
    lock.lock();
    if (!busy && !ready()) changes.wait_for(lock, TaskPool::kWaitStep);
  }
}

}  // namespace qarvel
