/*
 * Bridges UTF-8 paths to the wide Windows calls: SystemPath widens a path and, once its full form
 * reaches MAX_PATH, rewrites it in the "\\?\" form the system takes at any length; the Throw
 * helpers turn a system error code into an open or create error with the full path and the
 * system's message. ScopedHandle owns one handle and passes it on by move.
 */
#include "split/win32_files.h"

#include <optional>
#include <utility>

#include "base/wide_text.h"
#include "split/feed_failures.h"

namespace qarvel::win32 {

namespace {

// The full form of `path` as GetFullPathNameW gives it, or nothing.
std::optional<std::wstring> FullWidePath(const std::wstring& path) {
  wchar_t buffer[MAX_PATH];
  // When the name does not fit, the call returns the size needed including the terminating NUL, so
  // the second call gets exactly that and must return one less.
  const DWORD length = ::GetFullPathNameW(path.c_str(), MAX_PATH, buffer, nullptr);
  if (length == 0) return std::nullopt;
  if (length < MAX_PATH) return std::wstring(buffer, length);
  std::wstring longer(length, L'\0');
  const DWORD again = ::GetFullPathNameW(path.c_str(), length, longer.data(), nullptr);
  if (again == 0 || again >= length) return std::nullopt;
  longer.resize(again);
  return longer;
}

bool StartsWith(const std::wstring& text, const wchar_t* start) {
  return text.rfind(start, 0) == 0;
}

}  // namespace

ScopedHandle::ScopedHandle(ScopedHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

ScopedHandle& ScopedHandle::operator=(ScopedHandle&& other) noexcept {
  if (this != &other) {
    // The handle held before is closed first; the other is left null so it closes nothing.
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

void ScopedHandle::Close() {
  if (valid()) ::CloseHandle(handle_);
  handle_ = nullptr;
}

std::wstring SystemPath(const std::string& path) {
  std::wstring wide = WideFromUtf8(path);
  // Already of the "\\?\" or the device form "\\.\": the system takes it as
  // it is.
  if (StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\\\.\\")) return wide;
  const std::optional<std::wstring> full = FullWidePath(wide);
  if (!full || full->size() < MAX_PATH) return wide;
  // The full form has no "." or ".." left and only "\" between names, as the
  // "\\?\" form needs them.
  if (StartsWith(*full, L"\\\\")) return L"\\\\?\\UNC\\" + full->substr(2);
  // C:\dir\file becomes \\?\C:\dir\file; any other form is left as given.
  if (full->size() >= 3 && (*full)[1] == L':' && (*full)[2] == L'\\') return L"\\\\?\\" + *full;
  return wide;
}

std::string FullPath(const std::string& path) {
  const std::optional<std::wstring> full = FullWidePath(WideFromUtf8(path));
  return full ? Utf8FromWide(*full) : path;
}

std::string Describe(DWORD error) {
  wchar_t buffer[256];
  const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, buffer, 256, nullptr);
  // FormatMessageW returns 0 on failure, which gives an empty description.
  return Utf8FromWide(std::wstring_view(buffer, length));
}

void ThrowOpenError(const std::string& path, DWORD error, SourceFailure cause) {
  throw MakeOpenError(FullPath(path), Describe(error), cause);
}

void ThrowCreateError(const std::string& path, DWORD error) {
  throw MakeCreateError(FullPath(path), Describe(error));
}

}  // namespace qarvel::win32
