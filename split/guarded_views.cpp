/*
 * Holds up to 64 guarded views in a fixed table that fault handlers search without locking; a
 * ViewGuard claims a free slot under a mutex, and releasing clears its begin to free it.
 */
#include "split/guarded_views.h"

#include <mutex>

namespace qarvel {

namespace {

constexpr int kSlots = 64;
GuardedView slots[kSlots];
std::mutex taking;  // between owners only: the handlers never take it

}  // namespace

GuardedView* FindGuardedView(const void* address) {
  const char* const at = static_cast<const char*>(address);
  for (GuardedView& view : slots) {
    const char* const begin = view.Begin();
    if (begin != nullptr && at >= begin && at < begin + view.Length()) return &view;
  }
  return nullptr;
}

ViewGuard::ViewGuard(char* begin, std::size_t length) {
  if (begin == nullptr) return;
  const std::lock_guard<std::mutex> lock(taking);
  for (GuardedView& view : slots) {
    if (view.begin_.load(std::memory_order_relaxed) != nullptr) continue;
    view.length_.store(length, std::memory_order_relaxed);
    view.faulted_.store(false, std::memory_order_relaxed);
    view.fault_code_.store(0, std::memory_order_relaxed);
    // Begin is stored last, with release, so a handler that reads it non-null also sees this
    // length and the cleared fault state.
    view.begin_.store(begin, std::memory_order_release);
    view_ = &view;
    return;
  }
}

void ViewGuard::Release() {
  if (view_) view_->begin_.store(nullptr, std::memory_order_release);
  view_ = nullptr;
}

}  // namespace qarvel
