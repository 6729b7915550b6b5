/*
 * Runs a splitting run's work on the calling thread and its workers under one mutex and one
 * condition variable. Each thread takes work through RunOne, ParallelFor shares before started
 * tasks before posted ones, and runs it with the lock let go of. A thread that is no worker of
 * this run counts as thread 0, and with no workers every entry point runs its work at once on the
 * caller.
 */
#include "split/run_threads.h"

#include <algorithm>
#include <utility>

namespace qarvel {

namespace {

// The run and the number of the worker that this thread is, if it is one.
thread_local const RunThreads* tls_run = nullptr;
thread_local unsigned tls_thread = 0;

}  // namespace

struct RunThreads::Job {
  Job(const IndexTask& task, std::size_t count) : task(task), count(count) {}
  const IndexTask& task;
  const std::size_t count;
  // Guarded by mutex_:
  std::size_t next = 0;     // the next index to hand out
  std::size_t running = 0;  // indices handed out and not yet done
  std::exception_ptr failure;
};

RunThreads::RunThreads(unsigned wanted, std::function<void()> waiting)
    : waiting_(std::move(waiting)), waiting_due_(std::chrono::steady_clock::now() + kWaitStep) {
  for (unsigned number = 1; number < wanted; ++number) {
    std::unique_ptr<RunThread> worker = RunThread::Start([this, number] { Work(number); });
    // The run goes on with the threads the system gives.
    if (!worker) break;
    workers_.push_back(std::move(worker));
  }
}

RunThreads::~RunThreads() {
  {
    Lock lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  workers_.clear();  // each runs what is queued, then ends
  Lock lock(mutex_);
  // Anything still queued after the workers are gone, posts included, runs here on this thread.
  while (RunOne(lock, true)) {
  }
}

bool RunThreads::OnCallingThread() const { return tls_run != this; }

void RunThreads::Work(unsigned thread) {
  tls_run = this;
  tls_thread = thread;
  Lock lock(mutex_);
  while (true) {
    if (RunOne(lock, true)) continue;
    // Stopping is checked only when no work is left, so a worker ends only with the queues empty.
    if (stopping_) return;
    ++idle_;
    changed_.wait(lock);
    --idle_;
  }
}

void RunThreads::RunShare(Lock& lock, Job& job) {
  const std::size_t index = job.next++;
  ++job.running;
  // Once the last index is handed out the job leaves jobs_, so no thread picks it again; for a
  // count of 3 that happens as index 2 is taken.
  if (job.next == job.count) jobs_.erase(std::find(jobs_.begin(), jobs_.end(), &job));
  lock.unlock();
  std::exception_ptr failure;
  try {
    job.task(index, OnCallingThread() ? 0 : tls_thread);
  } catch (...) {
    failure = std::current_exception();
  }
  lock.lock();
  // Only the failure that reaches the lock first is kept, not necessarily that of the lowest
  // index.
  if (failure && !job.failure) job.failure = failure;
  // The owner waits for running to reach 0; only the share that ends last, with every index handed
  // out, announces it.
  if (--job.running == 0 && job.next == job.count) Changed(lock);
}

bool RunThreads::RunOne(Lock& lock, bool takes_posts) {
  if (!jobs_.empty()) {
    RunShare(lock, *jobs_.front());
    return true;
  }
  const unsigned thread = OnCallingThread() ? 0 : tls_thread;
  if (!started_.empty()) {
    const std::shared_ptr<Started> started = std::move(started_.front());
    started_.pop_front();
    lock.unlock();
    std::exception_ptr failure;
    try {
      started->task_(thread);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    started->failure_ = failure;
    started->finished_ = true;
    Changed(lock);
    return true;
  }
  if (takes_posts && !posted_.empty()) {
    const Task task = std::move(posted_.front());
    posted_.pop_front();
    lock.unlock();
    task(thread);
    lock.lock();
    return true;
  }
  return false;
}

void RunThreads::Sleep(Lock& lock, bool calling) {
  ++waiters_;
  if (calling && waiting_ && !waiting_failed_) {
    // The calling thread with a live callback sleeps at most until the callback is due, so it can
    // call it even when nothing changes.
    changed_.wait_until(lock, waiting_due_);
  } else {
    changed_.wait(lock);
  }
  --waiters_;
  if (calling) TellWaiting(lock);
}

void RunThreads::TellWaiting(Lock& lock) {
  if (!waiting_ || waiting_failed_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < waiting_due_) return;
  waiting_due_ = now + kWaitStep;
  lock.unlock();
  try {
    waiting_();
  } catch (...) {
    // The wait ends with the exception, the lock let go of (the caller's
    // lock object knows). The waits that follow, to end the run, stay
    // silent: they run in destructors too.
    waiting_failed_ = true;
    // Rethrown with the lock released; the caller's Lock object records that it no longer owns the
    // mutex, so it does not unlock again.
    throw;
  }
  lock.lock();
}

void RunThreads::Changed(Lock&) {
  // Only threads asleep in WaitUntil are woken here; workers idle in Work stay asleep, since a
  // change of state gives them no new work.
  if (waiters_ > 0) changed_.notify_all();
}

void RunThreads::WakeAll() {
  if (idle_ > 0 || waiters_ > 0) changed_.notify_all();
}

void RunThreads::AnnouncePosts(Lock&) {
  if (!posts_unannounced_) return;
  posts_unannounced_ = false;
  WakeAll();
}

void RunThreads::ParallelFor(std::size_t count, const IndexTask& task) {
  if (count == 0) return;
  if (count == 1 || workers_.empty()) {
    const unsigned thread = OnCallingThread() ? 0 : tls_thread;
    std::exception_ptr failure;
    for (std::size_t index = 0; index < count; ++index) {
      try {
        task(index, thread);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
    return;
  }
  Job job(task, count);
  Lock lock(mutex_);
  // jobs_ holds a pointer to this stack object; the call returns only after every index is handed
  // out, which removes it from jobs_, and every share has ended.
  jobs_.push_back(&job);
  WakeAll();
  while (job.next < job.count) RunShare(lock, job);
  WaitUntil(lock, [&] { return job.running == 0; });
  if (job.failure) std::rethrow_exception(job.failure);
}

std::shared_ptr<RunThreads::Started> RunThreads::Start(Task task) {
  std::shared_ptr<Started> started(new Started(std::move(task)));
  if (workers_.empty()) {
    try {
      started->task_(OnCallingThread() ? 0 : tls_thread);
    } catch (...) {
      started->failure_ = std::current_exception();
    }
    started->finished_ = true;
    return started;
  }
  Lock lock(mutex_);
  started_.push_back(started);
  WakeAll();
  return started;
}

void RunThreads::Wait(Started& started) {
  Lock lock(mutex_);
  WaitUntil(lock, [&] { return started.finished_; });
  if (started.failure_) std::rethrow_exception(started.failure_);
}

void RunThreads::Post(Lock& lock, Task task, bool wake) {
  if (workers_.empty()) {
    // The calling thread alone: the task runs now, where it comes in the
    // run, as everything else does.
    lock.unlock();
    task(OnCallingThread() ? 0 : tls_thread);
    lock.lock();
    return;
  }
  posted_.push_back(std::move(task));
  if (wake) {
    posts_unannounced_ = false;
    WakeAll();
  } else {
    posts_unannounced_ = true;
  }
}

}  // namespace qarvel
