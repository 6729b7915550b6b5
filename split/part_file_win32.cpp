// Part files on Windows, with the system's ANSI file functions: opened for
// reading and writing without any sharing, created or emptied by the open
// itself. The system refuses what is no file (device names, folders).
#include <windows.h>

#include <algorithm>

#include "split/feed_failures.h"
#include "split/part_file.h"
#include "split/win32_files.h"

namespace qarvel {

struct PartFile::Native {
  win32::ScopedHandle file;
};

namespace {

// WriteFile takes a 32-bit count: texts of 4 GiB or more go in pieces of at
// most this many bytes, everything smaller in one call.
constexpr std::uint64_t kLargestTransfer = MAXDWORD;

[[noreturn]] void ThrowWriteError(const std::string& path, DWORD error) {
  // The description first: the full-path call may change the error code.
  const std::string reason = win32::Describe(error);
  throw EWriteError(win32::FullPath(path), reason);
}

FileIdentity IdentityOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file, &information)) return {};
  return {information.dwVolumeSerialNumber,
          (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace

PartFile::PartFile(const std::string& path)
    : path_(path),
      native_(std::make_unique<Native>(Native{
          win32::ScopedHandle(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))})) {
  if (!native_->file.valid()) win32::ThrowCreateError(path, ::GetLastError());
  identity_ = IdentityOf(native_->file.get());
}

PartFile::~PartFile() = default;

void PartFile::Write(const char* data, std::uint64_t size) {
  for (std::uint64_t done = 0; done < size;) {
    const DWORD chunk = static_cast<DWORD>(std::min(size - done, kLargestTransfer));
    DWORD put = 0;
    if (!::WriteFile(native_->file.get(), data + done, chunk, &put, nullptr))
      ThrowWriteError(path_, ::GetLastError());
    if (put != chunk) ThrowWriteError(path_, ERROR_DISK_FULL);
    done += put;
  }
}

void PartFile::Close() { native_->file.Close(); }

std::optional<FileIdentity> RegularFileNamed(const std::string& path) {
  // Opened for its attributes only, sharing everything, and not through a
  // reparse point (a symbolic link or junction) at the name itself.
  win32::ScopedHandle file(
      ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid()) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file.get(), &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
      ::GetFileType(file.get()) != FILE_TYPE_DISK)
    return std::nullopt;
  return IdentityOf(file.get());
}

void RemoveName(const std::string& path) { ::DeleteFileA(path.c_str()); }

}  // namespace qarvel
