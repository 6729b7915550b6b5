// Looking at the message queue now and then while one handler holds the
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace qarvel {

/// A monotonic clock in milliseconds, from an arbitrary start (the system's;
/// defined in steady_clock_posix.cpp / steady_clock_win32.cpp).
std::int64_t SteadyMilliseconds();

/// A long handler (a splitting run) takes no message from the queue until it
/// has ended, and a system may take a window whose thread takes none for a
/// while (Windows: five seconds) as not responding. The handler's loop calls
/// Step() on every step, however short; about every kIntervalMs, Step() calls
/// `look`, which looks at the queue without taking input.
class TQueueLook {
 public:
  using Clock = std::function<std::int64_t()>;  ///< milliseconds
  static constexpr std::int64_t kIntervalMs = 100;
  /// Steps between two readings of the clock. A splitting run steps once per
  /// stretch of lines it passes (thousands of lines, a part file's), so that
  /// a reading of the clock is cheap beside a step.
  static constexpr int kStepsPerReading = 4;

  explicit TQueueLook(std::function<void()> look, Clock now = SteadyMilliseconds)
      : look_(std::move(look)), now_(std::move(now)) {}

  /// One count down; every kStepsPerReading-th step reads the clock and looks
  /// when kIntervalMs have passed since the last look (or there was none yet).
  void Step() {
    if (--steps_left_ <= 0) Read();
  }

 private:
  void Read();

  std::function<void()> look_;
  Clock now_;
  int steps_left_ = kStepsPerReading;
  bool looked_ = false;
  std::int64_t last_look_ = 0;
};

}  // namespace qarvel
