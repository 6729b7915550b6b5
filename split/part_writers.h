// Part files written on the run's threads, several at a time, and put in
// place strictly in part order: part file N takes its name only after parts 1
// to N-1 have theirs. So whatever ends a run, the part files under their names
// are 1 to some M, each whole.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "split/feed_files.h"
#include "split/line_list.h"
#include "split/run_threads.h"

namespace qarvel {

/// Used on the thread that made it, but for the work it posts to the threads.
class PartWriters {
 public:
  /// What a part holds while it is written: let go of, under the run's lock,
  /// once its text is written, has failed or was dropped.
  using Release = std::function<void(RunThreads::Lock&)>;

  /// `files` and `threads` outlive the writers. Parts queued, being written
  /// and written but not yet in place (each of the last two holds a file
  /// open) are at most `ahead` (at least 1). The text of a part that is not
  /// written as it lies is put together in memory of its thread's own, of
  /// `scratch` bytes.
  PartWriters(FeedFiles& files, RunThreads& threads, std::int64_t ahead, std::size_t scratch);
  PartWriters(const PartWriters&) = delete;
  PartWriters& operator=(const PartWriters&) = delete;
  /// Cancel(), then waits for the parts begun; a failure then is dropped.
  ~PartWriters();

  /// Queues part file `number` (1, 2, 3, ... in turn) to be written from
  /// `lines` as `path`; when `ahead` parts are already queued or not yet in
  /// place, once half of them are in place (waiting meanwhile,
  /// RunThreads::WaitUntil). After Cancel() or a failure, the part is
  /// dropped at once instead.
  void Write(std::int64_t number, std::string path, LineList lines, Release release);

  /// Part files in place so far: 1 to this number.
  std::int64_t InPlace();
  /// Whether a part file has failed; no part after it takes its name.
  bool Failed();

  /// Drops every part queued whose writing has not begun, and every later
  /// Write: for a stop, and for a failure anywhere in the run. The parts
  /// being written are still finished and put in place.
  void Cancel();
  /// Waits until every part begun has been written and put in place, or has
  /// failed; then rethrows the failure of the first part, in part order,
  /// that failed. The temporary files of parts after it are removed.
  void Finish();

 private:
  struct Queued {
    std::int64_t number = 0;
    std::string path;
    LineList lines;
    Release release;
  };
  struct Written {
    std::int64_t number = 0;
    std::unique_ptr<PartFile> file;
  };
  static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();

  // A posted task: writes the part at the front of the queue, if any is left.
  void WriteNext(unsigned thread);
  // Under the lock: puts in place the parts written that are next in turn,
  // one thread at a time.
  void PlaceReady(RunThreads::Lock& lock);
  // Under the lock: the first failure in part order is kept, and the queue
  // goes.
  void Fail(RunThreads::Lock& lock, std::int64_t number, std::exception_ptr failure);
  void DropQueued(RunThreads::Lock& lock);
  bool Done() const { return tasks_ == 0 && !placing_; }

  FeedFiles& files_;
  RunThreads& threads_;
  const std::int64_t ahead_;
  const std::size_t scratch_size_;
  std::vector<LineList::Scratch> scratch_;  // one for each thread, used by it alone

  // Guarded by threads_.Mutex():
  std::deque<Queued> queued_;
  std::vector<Written> written_;  // whole, not yet in place: part N in slot (N - 1) % ahead_
  std::int64_t tasks_ = 0;        // posted and not yet ended
  std::int64_t in_place_ = 0;
  bool placing_ = false;  // a thread is putting parts in place
  // The parts it puts in place now, taken from written_; used by that
  // thread alone. Its capacity, `ahead` parts, is reserved from the start,
  // so that filling it never allocates.
  std::vector<Written> placing_batch_;
  // The calling thread waits until this many parts are in place.
  std::int64_t place_wanted_ = kNone;
  bool cancelled_ = false;
  std::int64_t failed_number_ = kNone;
  std::exception_ptr failure_;  // of part failed_number_
};

}  // namespace qarvel
