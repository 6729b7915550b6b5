/*
 * Runs the item scanner on its own thread, filling a ring of kSlots batches that Next hands to the
 * caller in order. full_ counts batches filled and not yet given back, the one the caller holds
 * included, so the worker waits on emptied_ when every slot is taken and the caller waits on
 * filled_ for the next one.
 */
#include "split/scan_ahead.h"

#include <algorithm>

namespace qarvel {

ScanAhead::ScanAhead(ItemScanner& scanner) : scanner_(scanner) {
  for (std::vector<ScanStep>& slot : slots_) slot.reserve(kBatchSteps);
  worker_ = std::thread([this] { Work(); });
}

ScanAhead::~ScanAhead() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  emptied_.notify_all();
  worker_.join();
}

void ScanAhead::Work() {
  std::size_t slot = 0;
  std::size_t steps = kFirstBatchSteps;
  try {
    while (true) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        emptied_.wait(lock, [this] { return stopping_ || full_ < kSlots; });
        if (stopping_) return;
      }
      // The slot is ours alone until it is counted as full.
      std::vector<ScanStep>& batch = slots_[slot];
      batch.clear();
      const bool more = scanner_.ScanInto(batch, steps, kBatchBytes);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++full_;
        ended_ = !more;
      }
      filled_.notify_one();
      if (!more) return;
      slot = (slot + 1) % kSlots;
      // Batch limits double from 16 steps: 16, 32, 64 and so on, reaching 4096 from the ninth
      // batch on.
      steps = std::min(steps * 2, kBatchSteps);
    }
  } catch (...) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      failure_ = std::current_exception();
    }
    filled_.notify_one();
  }
}

const std::vector<ScanStep>* ScanAhead::Next() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (held_) {
    // The batch read last goes back to the worker.
    held_ = false;
    --full_;
    taken_slot_ = (taken_slot_ + 1) % kSlots;
    emptied_.notify_one();
  }
  filled_.wait(lock, [this] { return full_ > 0 || ended_ || failure_ != nullptr; });
  // An end or a failure is reported only once every filled batch has been handed out.
  if (full_ == 0) {
    if (failure_) std::rethrow_exception(failure_);
    return nullptr;
  }
  held_ = true;
  return &slots_[taken_slot_];
}

}  // namespace qarvel
