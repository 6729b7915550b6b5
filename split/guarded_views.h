// The mapped views of source files that a fault handler may mend (a SIGBUS
// handler on POSIX, a vectored exception handler on Windows): a fixed table
// that a handler searches without taking a lock or allocating memory.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qarvel {

/// One view under guard.
class GuardedView {
 public:
  char* Begin() const { return begin_.load(std::memory_order_acquire); }
  std::size_t Length() const { return length_.load(std::memory_order_relaxed); }
  /// Whether a handler found a page of the view unreadable and put zeros in
  /// its place, and the system's code for why (0 when it gave none).
  bool Faulted() const { return faulted_.load(std::memory_order_acquire); }
  std::uint32_t FaultCode() const { return fault_code_.load(std::memory_order_relaxed); }
  /// For the handler, once the view is mended.
  void MarkFaulted(std::uint32_t code) {
    fault_code_.store(code, std::memory_order_relaxed);
    faulted_.store(true, std::memory_order_release);
  }

 private:
  friend class ViewGuard;
  std::atomic<char*> begin_{nullptr};
  std::atomic<std::size_t> length_{0};
  std::atomic<bool> faulted_{false};
  std::atomic<std::uint32_t> fault_code_{0};
};

/// The guarded view that holds `address`, or null. Safe in a handler.
GuardedView* FindGuardedView(const void* address);

/// Puts a view under guard until Release() or the end of its lifetime. A null
/// view, or one that finds every slot of the table taken (only a process
/// holding dozens of sources at once could see that), goes unguarded.
class ViewGuard {
 public:
  ViewGuard(char* begin, std::size_t length);
  ViewGuard(const ViewGuard&) = delete;
  ViewGuard& operator=(const ViewGuard&) = delete;
  ~ViewGuard() { Release(); }
  /// Takes the view out of the table: call it before the view's pages go.
  void Release();
  bool Faulted() const { return view_ != nullptr && view_->Faulted(); }
  std::uint32_t FaultCode() const { return view_ != nullptr ? view_->FaultCode() : 0; }

 private:
  GuardedView* view_ = nullptr;
};

}  // namespace qarvel
