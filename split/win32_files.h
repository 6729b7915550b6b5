// What the Win32 file twins share: an owned handle and the failure texts made
// from the system's error codes. Included only by *_win32.cpp files.
#pragma once

#include <windows.h>

#include <string>

namespace qarvel::win32 {

/// Owns a handle; closes it when it goes out of scope, after success and
/// failure alike. `invalid` is the value that means none (INVALID_HANDLE_VALUE
/// for files, null for mappings).
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle = INVALID_HANDLE_VALUE, HANDLE invalid = INVALID_HANDLE_VALUE)
      : handle_(handle), invalid_(invalid) {}
  ScopedHandle(ScopedHandle&& other) noexcept;
  ScopedHandle& operator=(ScopedHandle&&) = delete;
  ScopedHandle(const ScopedHandle&) = delete;
  ~ScopedHandle();
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != invalid_; }

 private:
  HANDLE handle_;
  HANDLE invalid_;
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
[[noreturn]] void ThrowOpenError(const std::string& path, DWORD error);
[[noreturn]] void ThrowCreateError(const std::string& path, DWORD error);

}  // namespace qarvel::win32
