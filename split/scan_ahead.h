// The item scanner run ahead on a worker thread: it fills batches of steps
// into a small ring that the calling thread empties in order. The ring holds a
// fixed number of batches, each of a bounded number of steps and of text
// passed, so the scanner never gets far ahead and its memory stays small
// whatever the source's size.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "split/item_scanner.h"

namespace qarvel {

/// Batches grow from a few steps, so that the taker starts early, to this
/// many; each ends too once the scan has passed kBatchBytes of text.
inline constexpr std::size_t kFirstBatchSteps = 16;
inline constexpr std::size_t kBatchSteps = 4096;
inline constexpr std::size_t kBatchBytes = std::size_t{8} << 20;

class ScanAhead {
 public:
  /// Starts the worker on `scanner`, which outlives this object and is used
  /// by no one else until it is destroyed.
  explicit ScanAhead(ItemScanner& scanner);
  ScanAhead(const ScanAhead&) = delete;
  ScanAhead& operator=(const ScanAhead&) = delete;
  /// Stops the worker, wherever it is, and waits for it.
  ~ScanAhead();

  /// The next batch, waiting for the worker as needed, or null after the one
  /// that ended the scan. A batch stays valid until the next call. Rethrows
  /// what the worker failed with (std::bad_alloc).
  const std::vector<ScanStep>* Next();

 private:
  static constexpr std::size_t kSlots = 4;

  void Work();

  ItemScanner& scanner_;
  std::vector<ScanStep> slots_[kSlots];
  std::mutex mutex_;
  std::condition_variable filled_;
  std::condition_variable emptied_;
  std::size_t full_ = 0;        // batches filled and not yet taken back
  std::size_t taken_slot_ = 0;  // the slot the taker reads next
  bool held_ = false;           // the taker still holds the batch it read last
  bool ended_ = false;          // the worker filled the last batch
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread worker_;  // last: starts once everything above is ready
};

}  // namespace qarvel
