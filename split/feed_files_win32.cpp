// The feed file operations on Windows, with the system's ANSI file functions.
//
// The source is opened for reading with read sharing only, so nobody can
// write it while we read it and the open fails while someone holds it for
// writing. A part file is opened for reading and writing without any sharing,
// created or emptied by the open itself.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "split/feed_files.h"

namespace qarvel {

namespace {

// Owns a file handle; closes it when it goes out of scope, after success and
// failure alike.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle() {
    if (valid()) ::CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// ReadFile and WriteFile take a 32-bit count: texts of 4 GiB or more go in
// pieces of at most this many bytes, everything smaller in one call.
constexpr std::uint64_t kLargestTransfer = MAXDWORD;

// The full form of `path` from GetFullPathNameA with a 260-byte buffer; a
// longer full path is fetched with the size the first call asks for. A path
// that the function cannot take (the ANSI functions stop at 260 bytes) is
// shown as it was given.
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

// The system's own words for `error`, as its message table has them in the
// language it chooses, cut to the 256-byte buffer.
std::string Describe(DWORD error) {
  char buffer[256];
  const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, buffer, sizeof buffer, nullptr);
  return std::string(buffer, length);
}

// Both take the error code first: the full-path call may change it.
[[noreturn]] void ThrowOpenError(const std::string& path, DWORD error) {
  throw MakeOpenError(FullPath(path), Describe(error));
}

[[noreturn]] void ThrowCreateError(const std::string& path, DWORD error) {
  throw MakeCreateError(FullPath(path), Describe(error));
}

// Reads up to buffer.size() bytes; a file that gives fewer yields what it gave.
std::size_t ReadWhole(HANDLE file, ByteBuffer& buffer, const std::string& path) {
  std::uint64_t total = 0;
  while (total < buffer.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min(buffer.size() - total, kLargestTransfer));
    DWORD got = 0;
    if (!::ReadFile(file, buffer.data() + total, chunk, &got, nullptr))
      ThrowOpenError(path, ::GetLastError());
    if (got == 0) break;
    total += got;
  }
  return static_cast<std::size_t>(total);
}

}  // namespace

LineList LoadSourceLines(const std::string& source_path) {
  ByteBuffer buffer;
  {
    ScopedHandle file(::CreateFileA(source_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) ThrowOpenError(source_path, ::GetLastError());
    // Devices and pipes have no size and could block or never end.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
      ThrowOpenError(source_path, ERROR_INVALID_PARAMETER);
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.get(), &size)) ThrowOpenError(source_path, ::GetLastError());

    buffer = ByteBuffer(static_cast<std::size_t>(size.QuadPart));
    buffer.Truncate(ReadWhole(file.get(), buffer, source_path));
  }
  return LineList::FromText(std::move(buffer));
}

void SavePartFile(const LineList& lines, const std::string& part_path) {
  ScopedHandle file(::CreateFileA(part_path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) ThrowCreateError(part_path, ::GetLastError());

  ByteBuffer text(lines.WrittenSize());
  lines.WriteTo(text.data());
  for (std::uint64_t done = 0; done < text.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min(text.size() - done, kLargestTransfer));
    DWORD put = 0;
    if (!::WriteFile(file.get(), text.data() + done, chunk, &put, nullptr) || put != chunk)
      throw EWriteError();
    done += put;
  }
}

}  // namespace qarvel
