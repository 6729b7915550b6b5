/*
 * Runs closures on a fixed set of worker threads, which take urgent entries before posted ones.
 * ParallelFor hands out indices through an atomic counter shared by the caller and up to count-1
 * helper entries, then takes back helpers no worker has picked up, waits for the rest and rethrows
 * the first exception. Start records completion and failure in a Started object that Wait blocks
 * on, with HelpOnce as the default idle action. WakeOne keeps at most one wake pending, and a
 * woken worker passes the wake on while work remains.
 */
#include "split/task_pool.h"

#include <algorithm>
#include <atomic>

namespace qarvel {

struct TaskPool::Shared {
  Shared(const std::function<void(std::size_t)>& task, std::size_t count)
      : task(task), count(count) {}
  // A reference, so ParallelFor must not return before every helper that was taken has finished
  // with it.
  const std::function<void(std::size_t)>& task;
  const std::size_t count;
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable done;
  std::size_t finished = 0;  // helpers that have run
  std::exception_ptr failure;
};

TaskPool::TaskPool(unsigned workers) {
  workers_.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

TaskPool::~TaskPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void TaskPool::WakeOne(std::unique_lock<std::mutex>& lock) {
  // While waking_ is set, a signalled worker has not yet run, so a second notify would wake a
  // thread with nothing new to take.
  if (sleeping_ == 0 || waking_) return;
  waking_ = true;
  lock.unlock();
  wake_.notify_one();
  lock.lock();
}

void TaskPool::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++sleeping_;
    while (urgent_.empty() && posted_.empty() && !stopping_) {
      wake_.wait(lock);
      // Woken, by a waker or not: whoever queues work next may wake another.
      waking_ = false;
    }
    --sleeping_;
    // After the wait loop, an empty result means both queues are empty, which can only happen when
    // stopping_ is set.
    std::function<void()> task = TakeTask();
    if (!task) return;  // stopping, and nothing is left
    // More work: the next sleeper is woken by this worker, not by whoever
    // queued it.
    if (!urgent_.empty() || !posted_.empty()) WakeOne(lock);
    lock.unlock();
    task();
    lock.lock();
  }
}

// Takes indices until none is left.
void TaskPool::Help(Shared& shared) {
  // Each index goes to exactly one thread. The counter overshoots count by one per thread, which
  // is harmless.
  for (std::size_t i; (i = shared.next.fetch_add(1)) < shared.count;) {
    try {
      shared.task(i);
    } catch (...) {
      std::lock_guard lock(shared.mutex);
      if (!shared.failure) shared.failure = std::current_exception();
    }
  }
}

void TaskPool::ParallelFor(std::size_t count, const std::function<void(std::size_t)>& task) {
  Shared shared(task, count);
  // The caller also takes indices, so at most count-1 helpers are needed: 4 workers and count 3
  // give 2 helpers, and count 0 or 1 gives none.
  const std::size_t helpers = std::min<std::size_t>(workers_.size(), count > 0 ? count - 1 : 0);
  if (helpers > 0) {
    std::unique_lock lock(mutex_);
    // Threads blocked in Wait may take these urgent entries too.
    waiter_.notify_all();
    for (std::size_t k = 0; k < helpers; ++k) {
      urgent_.push_back({&shared, nullptr, [&shared] {
                           Help(shared);
                           std::lock_guard lock(shared.mutex);
                           ++shared.finished;
                           shared.done.notify_all();
                         }});
    }
    WakeOne(lock);
  }
  Help(shared);
  // Helpers that no worker has taken yet are taken back: nothing is left for
  // them. Those that were taken are waited for.
  std::size_t taken_back = 0;
  if (helpers > 0) {
    std::lock_guard lock(mutex_);
    // Entries still queued never ran, so they will never bump finished and are counted separately.
    taken_back = std::erase_if(urgent_, [&](const Urgent& urgent) { return urgent.of == &shared; });
  }
  std::unique_lock lock(shared.mutex);
  shared.done.wait(lock, [&] { return shared.finished + taken_back == helpers; });
  if (shared.failure) std::rethrow_exception(shared.failure);
}

std::function<void()> TaskPool::TakeTask() {
  std::function<void()> task;
  if (!urgent_.empty()) {
    task = std::move(urgent_.front().task);
    urgent_.pop_front();
  } else if (!posted_.empty()) {
    task = std::move(posted_.front());
    posted_.pop_front();
  }
  return task;
}

bool TaskPool::HelpOnce() {
  std::function<void()> task;
  {
    std::lock_guard lock(mutex_);
    task = TakeTask();
  }
  if (!task) return false;
  task();
  return true;
}

void TaskPool::Wait(Started& started, const Idle& idle) {
  std::unique_lock lock(mutex_);
  WaitDoing(
      lock, waiter_, [&] { return started.finished_; },
      idle ? idle : Idle([this] { return HelpOnce(); }));
  if (started.failure_) std::rethrow_exception(started.failure_);
}

std::shared_ptr<TaskPool::Started> TaskPool::Start(std::function<void()> task) {
  auto started = std::make_shared<Started>();
  auto run = [this, started, task = std::move(task)] {
    std::exception_ptr failure;
    try {
      task();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    // Both fields are set under mutex_, so Wait sees failure_ whenever it sees finished_.
    started->failure_ = failure;
    started->finished_ = true;
    waiter_.notify_all();
  };
  // With no workers nothing would take the entry, so it runs inline and is already finished on
  // return.
  if (workers_.empty()) {
    run();
    return started;
  }
  std::unique_lock lock(mutex_);
  urgent_.push_back({nullptr, started.get(), std::move(run)});
  WakeOne(lock);
  return started;
}

void TaskPool::Post(std::function<void()> task) {
  if (workers_.empty()) {
    task();
    return;
  }
  std::unique_lock lock(mutex_);
  posted_.push_back(std::move(task));
  WakeOne(lock);
  waiter_.notify_all();  // a thread that waits may take it
}

}  // namespace qarvel
