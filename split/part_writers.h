// Part files written on the run's worker threads, several at a time, and put
// in place strictly in part order: part file N takes its name only after
// parts 1 to N-1 have theirs. So whatever ends a run, the part files under
// their names are 1 to some M, each whole.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "split/feed_files.h"
#include "split/task_pool.h"

namespace qarvel {

/// Used by the thread that made it, but for the work it posts to the pool.
class PartWriters {
 public:
  /// `files` and `pool` outlive the writers.
  PartWriters(FeedFiles& files, TaskPool& pool) : files_(files), pool_(pool) {}
  PartWriters(const PartWriters&) = delete;
  PartWriters& operator=(const PartWriters&) = delete;
  /// Waits for every part queued; a failure then is dropped.
  ~PartWriters();

  /// Queues part file `number` (1, 2, 3, ... in turn) to be written from
  /// `lines` as `path`. `release` runs, on whichever thread wrote it, once
  /// the text is written or has failed: the bytes that `lines` refers to may
  /// go then. A part after one that failed is not written at all.
  void Write(std::int64_t number, std::string path, LineList lines, std::function<void()> release);

  /// Part files in place so far: 1 to this number. Any thread may ask.
  std::int64_t InPlace() const { return in_place_.load(std::memory_order_acquire); }
  /// Waits, doing what `idle` does meanwhile, until part files up to
  /// `number` - `ahead` are in place or one has failed: each part file
  /// written but not yet in place holds a file open, so the parts queued may
  /// run only so far ahead of those in place.
  void WaitUntilAhead(std::int64_t number, std::int64_t ahead, const Idle& idle);
  /// Whether a part file has failed; no part after it takes its name.
  bool Failed() const { return FailedNumber() != kNone; }

  /// Waits until every part queued has been written and put in place, or
  /// has failed, doing what `idle` does meanwhile; then rethrows the failure
  /// of the first part, in part order, that failed. Temporary files of parts
  /// after it are removed.
  void Finish(const Idle& idle = {});

 private:
  void Done(std::int64_t number, std::unique_ptr<WrittenPart> part, std::exception_ptr failure);
  void PutInPlace(std::unique_lock<std::mutex>& lock);
  void Wait(const Idle& idle = {});
  std::int64_t FailedNumber() const { return failed_number_.load(std::memory_order_acquire); }
  void Fail(std::int64_t number, std::exception_ptr failure);

  static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();

  FeedFiles& files_;
  TaskPool& pool_;

  std::mutex mutex_;
  std::condition_variable idle_;
  std::int64_t queued_ = 0;                                       // parts queued and not yet done
  std::map<std::int64_t, std::unique_ptr<WrittenPart>> written_;  // whole, not yet in place
  bool placing_ = false;                            // a thread is putting parts in place
  std::exception_ptr failure_;                      // of the first part that failed
  std::atomic<std::int64_t> failed_number_{kNone};  // its number
  std::atomic<std::int64_t> in_place_{0};
};

}  // namespace qarvel
