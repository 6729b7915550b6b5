#include "split/part_writers.h"

#include <utility>

namespace qarvel {

namespace {

// A part file this large is worth waking a sleeping thread for at once; the
// smaller ones wait for a thread that is awake, or for a few more.
constexpr std::uint64_t kWakeBytes = std::uint64_t{256} << 10;
constexpr std::int64_t kWakeParts = 8;

}  // namespace

PartWriters::PartWriters(FeedFiles& files, RunThreads& threads, std::int64_t ahead,
                         std::size_t scratch)
    : files_(files),
      threads_(threads),
      ahead_(std::max<std::int64_t>(ahead, 1)),
      scratch_size_(scratch),
      scratch_(threads.Count()),
      written_(static_cast<std::size_t>(ahead_)) {
  placing_batch_.reserve(static_cast<std::size_t>(ahead_));
}

PartWriters::~PartWriters() {
  Cancel();
  RunThreads::Lock lock(threads_.Mutex());
  threads_.WaitUntil(lock, [this] { return Done(); });
  // Whole parts after one that failed never take their names.
  std::vector<Written> dropped;
  dropped.swap(written_);
  lock.unlock();
}

void PartWriters::Write(std::int64_t number, std::string path, LineList lines, Release release) {
  const std::uint64_t size = lines.WrittenSize();
  RunThreads::Lock lock(threads_.Mutex());
  try {
    if (number - in_place_ > ahead_) {
      // Once the parts ahead are as many as may be, the writers catch up by
      // half before the next is queued: one wake for many parts put in place.
      place_wanted_ = number - (ahead_ + 1) / 2;
      threads_.WaitUntil(lock, [&] {
        return in_place_ >= place_wanted_ || cancelled_ || failed_number_ != kNone;
      });
      place_wanted_ = kNone;
    }
  } catch (...) {
    place_wanted_ = kNone;
    // What the wait's receiver threw ends the run: the part is dropped.
    if (!lock.owns_lock()) lock.lock();
    release(lock);
    throw;
  }
  if (cancelled_ || failed_number_ != kNone) {
    release(lock);
    return;
  }
  Queued part{number, std::move(path), std::move(lines), std::move(release)};
  try {
    queued_.push_back(std::move(part));
  } catch (...) {
    part.release(lock);
    throw;
  }
  // Wakes for a large part, or for every few small ones. Should the post
  // fail, the part queued is dropped with the others when the run ends.
  const bool wake = size >= kWakeBytes || number % kWakeParts == 0;
  ++tasks_;
  try {
    threads_.Post(
        lock, [this](unsigned thread) { WriteNext(thread); }, wake);
  } catch (...) {
    --tasks_;
    throw;
  }
}

void PartWriters::WriteNext(unsigned thread) {
  RunThreads::Lock lock(threads_.Mutex());
  if (queued_.empty()) {  // dropped meanwhile
    if (--tasks_ == 0) threads_.Changed(lock);
    return;
  }
  Queued part = std::move(queued_.front());
  queued_.pop_front();
  lock.unlock();

  std::unique_ptr<PartFile> file;
  std::exception_ptr failure;
  try {
    file = WritePartFile(files_, part.lines, part.path, scratch_[thread], scratch_size_);
  } catch (...) {
    failure = std::current_exception();
  }

  Written dropped;  // removed once the lock is let go of
  lock.lock();
  part.release(lock);
  if (failure) Fail(lock, part.number, failure);
  if (file && part.number < failed_number_) {
    written_[static_cast<std::size_t>((part.number - 1) % ahead_)] = {part.number, std::move(file)};
    PlaceReady(lock);
  } else {
    dropped.file = std::move(file);
  }
  if (--tasks_ == 0) threads_.Changed(lock);
  lock.unlock();
}

void PartWriters::PlaceReady(RunThreads::Lock& lock) {
  if (placing_) return;
  placing_ = true;
  while (true) {
    // The parts next in turn that are whole are taken all at once and put in
    // place with the lock let go of: the names go one at a time, so the
    // lock is not asked for again between them.
    placing_batch_.clear();
    for (std::int64_t number = in_place_ + 1; number < failed_number_; ++number) {
      Written& slot = written_[static_cast<std::size_t>((number - 1) % ahead_)];
      if (!slot.file || slot.number != number) break;
      placing_batch_.push_back(std::move(slot));  // within the capacity reserved
    }
    if (placing_batch_.empty()) break;
    lock.unlock();
    std::size_t placed = 0;
    std::exception_ptr failure;
    for (Written& next : placing_batch_) {
      try {
        next.file->Commit();
      } catch (...) {
        failure = std::current_exception();
        break;
      }
      next.file.reset();
      ++placed;
    }
    // Those after a failure are whole but never take their names.
    const std::int64_t failed = failure ? placing_batch_[placed].number : kNone;
    placing_batch_.clear();
    lock.lock();
    in_place_ += static_cast<std::int64_t>(placed);
    if (in_place_ >= place_wanted_) threads_.Changed(lock);
    if (failure) {
      Fail(lock, failed, failure);
      break;
    }
  }
  placing_ = false;
  if (Done()) threads_.Changed(lock);
}

void PartWriters::Fail(RunThreads::Lock& lock, std::int64_t number, std::exception_ptr failure) {
  if (number >= failed_number_) return;
  failed_number_ = number;
  failure_ = failure;
  DropQueued(lock);
  threads_.Changed(lock);
}

void PartWriters::DropQueued(RunThreads::Lock& lock) {
  for (Queued& part : queued_) part.release(lock);
  queued_.clear();
}

std::int64_t PartWriters::InPlace() {
  RunThreads::Lock lock(threads_.Mutex());
  return in_place_;
}

bool PartWriters::Failed() {
  RunThreads::Lock lock(threads_.Mutex());
  return failed_number_ != kNone;
}

void PartWriters::Cancel() {
  RunThreads::Lock lock(threads_.Mutex());
  cancelled_ = true;
  DropQueued(lock);
  threads_.Changed(lock);
}

void PartWriters::Finish() {
  RunThreads::Lock lock(threads_.Mutex());
  threads_.WaitUntil(lock, [this] { return Done(); });
  std::vector<Written> dropped;
  for (Written& written : written_)
    if (written.file) dropped.push_back(std::move(written));
  const std::exception_ptr failure = failure_;
  lock.unlock();
  dropped.clear();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace qarvel
