// The source file on Windows, with the system's wide file functions.
//
// The source is opened for reading with read sharing only and stays open for
// the whole run: nobody can write it meanwhile, and a part file that is the
// source under another name (a hard link) cannot be created. It is read at
// given offsets (ReadFile with an OVERLAPPED offset on the synchronous
// handle), which the system keeps apart when two threads read at once.
#include <windows.h>

#include <algorithm>

#include "split/feed_failures.h"
#include "split/source_file.h"
#include "split/win32_files.h"

namespace qarvel {

struct SourceFile::Native {
  win32::ScopedHandle file;  // open, with its sharing, as long as the file is held
};

SourceFile::SourceFile(const std::string& path) : path_(path), native_(std::make_unique<Native>()) {
  HANDLE file = ::CreateFileW(win32::SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) win32::ThrowOpenError(path, ::GetLastError());
  native_->file = win32::ScopedHandle(file);
  // Devices and pipes have no size and could block or never end.
  if (::GetFileType(file) != FILE_TYPE_DISK)
    win32::ThrowOpenError(path, ERROR_INVALID_PARAMETER, SourceFailure::kNotRegularFile);
  stamp_ = Stamp();
  if (stamp_.modified == -1) win32::ThrowOpenError(path, ::GetLastError());
}

SourceFile::~SourceFile() = default;

FileStamp SourceFile::Stamp() const {
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(native_->file.get(), &information))
    return {~std::uint64_t{0}, -1};
  return {
      (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow,
      static_cast<std::int64_t>((std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                                information.ftLastWriteTime.dwLowDateTime)};
}

void SourceFile::Read(std::uint64_t offset, std::size_t size, char* out) const {
  while (size > 0) {
    // ReadFile takes a 32-bit count.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!::ReadFile(native_->file.get(), out, wanted, &got, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) ThrowChanged();
      win32::ThrowOpenError(path_, error, SourceFailure::kUnreadable);
    }
    if (got == 0) ThrowChanged();
    out += got;
    offset += got;
    size -= got;
  }
}

void SourceFile::ThrowChanged() const {
  win32::ThrowOpenError(path_, ERROR_READ_FAULT, SourceFailure::kChanged);
}

}  // namespace qarvel
