// The threads of a splitting run and the one lock over everything they share.
//
// A run has the thread that called it and a few workers. Work comes in three
// kinds, and a free thread takes it in this order: a share of a ParallelFor
// (the count of a stretch of the source, the reading and the scan of a
// window: what the calling thread waits for next), a task Started ahead (the
// next window read and scanned while the calling thread packs this one), a
// task Posted (a part file to write). Every piece of state that the threads
// share, here and in the windows and the part writers, is guarded by mutex()
// and changes are announced on one condition variable: a thread that waits
// for anything waits in WaitUntil, which does queued work meanwhile.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "split/machine.h"

namespace qarvel {

class RunThreads {
 public:
  using Lock = std::unique_lock<std::mutex>;
  /// What a thread runs, given the number of the thread that runs it: 0 for
  /// the thread that made the RunThreads, 1 to Count() - 1 for the workers,
  /// so that each may keep memory of its own.
  using Task = std::function<void(unsigned thread)>;
  using IndexTask = std::function<void(std::size_t index, unsigned thread)>;

  /// How often a waiting calling thread hears that the run goes on.
  static constexpr std::chrono::milliseconds kWaitStep{50};

  /// Starts up to `wanted` - 1 workers beside the calling thread: as many as
  /// the system gives, down to none (then the calling thread does all the
  /// work). `waiting` runs on the calling thread, with the lock let go of,
  /// about every kWaitStep while it waits in WaitUntil (one clock for all of
  /// its waits); it may throw, and the wait then ends with its exception
  /// (after which it is not called again).
  explicit RunThreads(unsigned wanted, std::function<void()> waiting = {});
  RunThreads(const RunThreads&) = delete;
  RunThreads& operator=(const RunThreads&) = delete;
  /// Runs whatever is still queued, then ends the workers.
  ~RunThreads();

  /// The calling thread and the workers.
  unsigned Count() const { return static_cast<unsigned>(workers_.size()) + 1; }

  /// The lock over the run's shared state.
  std::mutex& Mutex() { return mutex_; }

  /// Runs task(0, t) ... task(count - 1, t), each once, on this thread and
  /// on every worker free or becoming free (t the thread's number), and
  /// returns when all have run. Rethrows the first failure once every index
  /// has run. Safe on any of the run's threads, also from inside a task, and
  /// not under the lock.
  void ParallelFor(std::size_t count, const IndexTask& task);

  /// A task started ahead.
  class Started {
   private:
    friend class RunThreads;
    explicit Started(Task task) : task_(std::move(task)) {}
    Task task_;
    bool finished_ = false;       // guarded by mutex_
    std::exception_ptr failure_;  // guarded by mutex_
  };
  /// Runs `task` on a worker before any posted task, or at once when there
  /// is no worker. Wait for it before the threads go.
  std::shared_ptr<Started> Start(Task task);
  /// Waits (WaitUntil) until `started` has run, and rethrows its failure.
  void Wait(Started& started);

  /// Queues `task` behind those posted before; it must not throw. Under
  /// `lock`. Sleeping threads are woken at once when `wake`; otherwise the
  /// task is taken by a thread that is awake anyway, or at the next Wake()
  /// or wait: a post of a small part file is not worth a thread woken for
  /// it alone. Without workers the task runs at once, the lock let go of
  /// meanwhile.
  void Post(Lock& lock, Task task, bool wake);

  /// Under `lock`, on the calling thread or in a task: returns once
  /// `ready()` (asked under the lock). Meanwhile the thread does queued work
  /// (the calling thread any kind, a worker only shares of a ParallelFor and
  /// tasks started, so that its own task is not held up by a long write),
  /// with the lock let go of; when there is none, it sleeps until a change is
  /// announced (the calling thread at most until `waiting` is due).
  template <class Ready>
  void WaitUntil(Lock& lock, Ready ready) {
    const bool calling = OnCallingThread();
    AnnouncePosts(lock);
    while (!ready()) {
      if (!RunOne(lock, calling)) {
        Sleep(lock, calling);
      } else if (calling) {
        TellWaiting(lock);
      }
    }
  }

  /// Announces a change that a thread in WaitUntil may wait for: the
  /// sleeping threads wake and look again (none when no thread waits).
  /// Under `lock`; cheap, but worth calling only for a change that some
  /// wait is for.
  void Changed(Lock& lock);
  /// Wakes sleeping threads for posts that were queued without waking them.
  void Wake(Lock& lock) { AnnouncePosts(lock); }

 private:
  struct Job;  // a ParallelFor under way

  void Work(unsigned thread);
  bool OnCallingThread() const;
  // Under the lock: takes one piece of work of the kinds a thread takes and
  // runs it with the lock let go of. False when there was none.
  bool RunOne(Lock& lock, bool any_kind);
  // Runs a share of `job`, taken under the lock.
  void RunShare(Lock& lock, Job& job);
  // Sleeps in WaitUntil until a change is announced.
  void Sleep(Lock& lock, bool calling);
  // Wakes every sleeping thread: for new work, which any may take.
  void WakeAll();
  // On the calling thread: runs `waiting` when it is due.
  void TellWaiting(Lock& lock);
  void AnnouncePosts(Lock& lock);

  const std::function<void()> waiting_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_:
  std::deque<Job*> jobs_;  // ParallelFors with shares not yet taken, oldest first
  std::deque<std::shared_ptr<Started>> started_;
  std::deque<Task> posted_;
  bool posts_unannounced_ = false;  // posted since sleeping threads were last woken
  unsigned idle_ = 0;               // workers asleep for want of work
  unsigned waiters_ = 0;            // threads asleep in WaitUntil
  bool stopping_ = false;
  // The calling thread's alone:
  std::chrono::steady_clock::time_point waiting_due_;  // when `waiting` is due next
  bool waiting_failed_ = false;                        // it threw once

  std::vector<std::unique_ptr<RunThread>> workers_;  // last: they start once the rest is ready
};

}  // namespace qarvel
