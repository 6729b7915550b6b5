// What the Win32 file twins share: an owned handle, the paths as the wide
// file functions take them, and the failure texts made from the system's
// error codes. Included only by *_win32.cpp files.
//
// Paths are UTF-8 inside the program; they become UTF-16 here, once, at the
// system's calls, and the full paths and the system's words in the failure
// texts come back as UTF-8.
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

/// `path` (UTF-8) as the wide file functions take it: UTF-16 and otherwise
/// as given, so that it names what the same path names to the ANSI
/// functions; but a path whose full form is MAX_PATH characters or longer,
/// which the plain form cannot reach, as the "\\?\" form of its full path
/// (a drive's "\\?\D:\...", a share's "\\?\UNC\server\share\..."), which the
/// system takes up to 32,767 characters long.
std::wstring SystemPath(const std::string& path);

/// The full form of `path` from GetFullPathNameW with a buffer of MAX_PATH
/// characters; a longer full path is fetched with the size the first call
/// asks for. A path that the function cannot take is shown as it was given.
std::string FullPath(const std::string& path);

/// The system's own words for `error`, as its message table has them in the
/// language it chooses (FormatMessageW), cut to a buffer of 256 characters.
std::string Describe(DWORD error);

/// EFOpenError / EFCreateError for `path` with the description of `error`.
/// They take the error code first: the full-path call may change it.
[[noreturn]] void ThrowOpenError(const std::string& path, DWORD error,
                                 SourceFailure cause = SourceFailure::kCannotOpen);
[[noreturn]] void ThrowCreateError(const std::string& path, DWORD error);

}  // namespace qarvel::win32
