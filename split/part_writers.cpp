#include "split/part_writers.h"

#include <utility>

namespace qarvel {

PartWriters::~PartWriters() { Wait(); }

void PartWriters::Write(std::int64_t number, std::string path, LineList lines,
                        std::function<void()> release) {
  {
    std::lock_guard lock(mutex_);
    ++queued_;
  }
  pool_.Post([this, number, path = std::move(path), lines = std::move(lines),
              release = std::move(release)] {
    std::unique_ptr<WrittenPart> part;
    std::exception_ptr failure;
    if (number < FailedNumber()) {
      try {
        part = files_.WritePartFile(lines, path);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    release();
    Done(number, std::move(part), failure);
  });
}

void PartWriters::WaitUntilAhead(std::int64_t number, std::int64_t ahead, const Idle& idle) {
  std::unique_lock lock(mutex_);
  WaitDoing(
      lock, idle_, [&] { return number - InPlace() <= ahead || Failed() || queued_ == 0; }, idle);
}

void PartWriters::Done(std::int64_t number, std::unique_ptr<WrittenPart> part,
                       std::exception_ptr failure) {
  std::unique_ptr<WrittenPart> dropped;  // removed outside the lock
  std::unique_lock lock(mutex_);
  if (failure) Fail(number, failure);
  if (part) {
    if (number < FailedNumber()) {
      written_.emplace(number, std::move(part));
    } else {
      dropped = std::move(part);
    }
  }
  PutInPlace(lock);
  --queued_;
  idle_.notify_all();
  lock.unlock();
}

// One thread at a time puts the parts in place that are next in turn; the
// others leave theirs for it.
void PartWriters::PutInPlace(std::unique_lock<std::mutex>& lock) {
  if (placing_) return;
  placing_ = true;
  while (true) {
    const std::int64_t next = in_place_.load(std::memory_order_relaxed) + 1;
    const auto found = written_.find(next);
    if (next >= FailedNumber() || found == written_.end()) break;
    std::unique_ptr<WrittenPart> part = std::move(found->second);
    written_.erase(found);
    lock.unlock();
    std::exception_ptr failure;
    try {
      part->Commit();
    } catch (...) {
      failure = std::current_exception();
    }
    part.reset();
    lock.lock();
    if (failure) {
      Fail(next, failure);
      break;
    }
    in_place_.store(next, std::memory_order_release);
    idle_.notify_all();
  }
  placing_ = false;
}

// Under the lock: the first failure in part order is kept.
void PartWriters::Fail(std::int64_t number, std::exception_ptr failure) {
  if (number >= FailedNumber()) return;
  failure_ = failure;
  failed_number_.store(number, std::memory_order_release);
}

void PartWriters::Wait(const Idle& idle) {
  std::map<std::int64_t, std::unique_ptr<WrittenPart>> dropped;
  {
    std::unique_lock lock(mutex_);
    WaitDoing(
        lock, idle_, [this] { return queued_ == 0 && !placing_; },
        idle ? idle : Idle([this] { return pool_.HelpOnce(); }));
    // Whole parts after one that failed never take their names.
    dropped.swap(written_);
  }
}

void PartWriters::Finish(const Idle& idle) {
  Wait(idle);
  std::lock_guard lock(mutex_);
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace qarvel
