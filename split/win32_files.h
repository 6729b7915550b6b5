// What the Win32 file twins share: an owned handle and the failure texts made
// from the system's error codes. Included only by *_win32.cpp files.
#pragma once

#include <windows.h>

#include <string>

#include "split/feed_failures.h"

namespace qarvel::win32 {

/// Owns a handle; closes it when it goes out of scope, after success and
/// failure alike. Null and INVALID_HANDLE_VALUE both mean none: the file
/// functions give the one on failure, other functions the other.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle = nullptr) : handle_(handle) {}
  ScopedHandle(ScopedHandle&& other) noexcept;
  ScopedHandle& operator=(ScopedHandle&& other) noexcept;
  ScopedHandle(const ScopedHandle&) = delete;
  ~ScopedHandle() { Close(); }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  /// Closes it now, if it holds one.
  void Close();

 private:
  HANDLE handle_;
};

/// The full form of `path` from GetFullPathNameA with a 260-byte buffer; a
/// longer full path is fetched with the size the first call asks for. A path
/// that the function cannot take is shown as it was given.
std::string FullPath(const std::string& path);

/// The system's own words for `error`, as its message table has them in the
/// language it chooses, cut to the 256-byte buffer.
std::string Describe(DWORD error);

/// EFOpenError / EFCreateError for `path` with the description of `error`.
/// They take the error code first: the full-path call may change it.
[[noreturn]] void ThrowOpenError(const std::string& path, DWORD error,
                                 SourceFailure cause = SourceFailure::kCannotOpen);
[[noreturn]] void ThrowCreateError(const std::string& path, DWORD error);

}  // namespace qarvel::win32
