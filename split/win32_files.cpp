#include "split/win32_files.h"

#include <utility>

#include "split/feed_failures.h"

namespace qarvel::win32 {

ScopedHandle::ScopedHandle(ScopedHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

ScopedHandle& ScopedHandle::operator=(ScopedHandle&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

void ScopedHandle::Close() {
  if (valid()) ::CloseHandle(handle_);
  handle_ = nullptr;
}

std::string FullPath(const std::string& path) {
  char buffer[MAX_PATH];
  const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  if (length == 0) return path;
  if (length < sizeof buffer) return std::string(buffer, length);
  std::string longer(length, '\0');
  const DWORD again = ::GetFullPathNameA(path.c_str(), length, longer.data(), nullptr);
  if (again == 0 || again >= length) return path;
  longer.resize(again);
  return longer;
}

std::string Describe(DWORD error) {
  char buffer[256];
  const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, buffer, sizeof buffer, nullptr);
  return std::string(buffer, length);
}

void ThrowOpenError(const std::string& path, DWORD error, SourceFailure cause) {
  throw MakeOpenError(FullPath(path), Describe(error), cause);
}

void ThrowCreateError(const std::string& path, DWORD error) {
  throw MakeCreateError(FullPath(path), Describe(error));
}

}  // namespace qarvel::win32
