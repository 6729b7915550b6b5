// Part files on Windows, with the system's wide file functions. The text goes
// to the temporary file, opened for reading and writing without any sharing
// and created or emptied by the open itself, and MoveFileExW puts it in the
// part file's place once it is whole. The system refuses what is no file
// (device names, folders).
#include <windows.h>

#include <algorithm>

#include "split/feed_failures.h"
#include "split/part_file.h"
#include "split/part_file_name.h"
#include "split/win32_files.h"

namespace qarvel {

// The temporary file while it is ours: removed again unless it was moved into
// place. Nobody else can open it while we hold it, and a temporary file that
// someone put there since cannot be ours: DeleteFileW goes by name only once
// our handle has let go of it.
struct PartFile::Native {
  win32::ScopedHandle file;
  std::string temporary;
  bool ours = false;

  ~Native() {
    file.Close();
    if (ours) ::DeleteFileW(win32::SystemPath(temporary).c_str());
  }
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

// An existing part file is opened as it would be to be rewritten, but left as
// it is: a read-only file, a folder, a file that another program holds (the
// source among them, under another name) fail here with the system's reason,
// before anything is written. A name that opens a device (NUL, a console, a
// port) is refused: a part file is a file on a disk.
void CheckReplaceable(const std::string& path) {
  win32::ScopedHandle existing(::CreateFileW(win32::SystemPath(path).c_str(),
                                             GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!existing.valid()) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) win32::ThrowCreateError(path, error);
    return;
  }
  if (::GetFileType(existing.get()) != FILE_TYPE_DISK)
    win32::ThrowCreateError(path, ERROR_INVALID_PARAMETER);
}

void WriteAll(HANDLE file, const std::string& path, const char* data, std::uint64_t size) {
  for (std::uint64_t done = 0; done < size;) {
    const DWORD chunk = static_cast<DWORD>(std::min(size - done, kLargestTransfer));
    DWORD put = 0;
    if (!::WriteFile(file, data + done, chunk, &put, nullptr))
      ThrowWriteError(path, ::GetLastError());
    if (put != chunk) ThrowWriteError(path, ERROR_DISK_FULL);
    done += put;
  }
}

}  // namespace

PartFile::PartFile(const std::string& path) : path_(path), native_(std::make_unique<Native>()) {
  CheckReplaceable(path_);
  native_->temporary = TemporaryPartName(path_);
  native_->file = win32::ScopedHandle(::CreateFileW(win32::SystemPath(native_->temporary).c_str(),
                                                    GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!native_->file.valid()) win32::ThrowCreateError(path_, ::GetLastError());
  native_->ours = true;
  if (::GetFileType(native_->file.get()) != FILE_TYPE_DISK)
    win32::ThrowCreateError(path_, ERROR_INVALID_PARAMETER);
}

PartFile::~PartFile() = default;

// WriteFile takes one buffer: several pieces are put together first, so that
// the text still goes in one call.
void PartFile::Write(std::span<const std::string_view> pieces) {
  if (pieces.size() == 1) {
    WriteAll(native_->file.get(), path_, pieces[0].data(), pieces[0].size());
    return;
  }
  thread_local std::string text;  // kept, so that its memory is taken once
  text.clear();
  for (const std::string_view piece : pieces) text += piece;
  WriteAll(native_->file.get(), path_, text.data(), text.size());
}

// A temporary file that a running program holds cannot be deleted.
bool RemoveLeftTemporaryPart(const std::string& path) {
  const std::wstring temporary = win32::SystemPath(TemporaryPartName(path));
  const bool part_there =
      ::GetFileAttributesW(win32::SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  const bool temporary_there = ::GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (temporary_there) ::DeleteFileW(temporary.c_str());
  return part_there || temporary_there;
}

void PartFile::Commit() {
  native_->file.Close();
  if (!::MoveFileExW(win32::SystemPath(native_->temporary).c_str(),
                     win32::SystemPath(path_).c_str(), MOVEFILE_REPLACE_EXISTING))
    win32::ThrowCreateError(path_, ::GetLastError());
  native_->ours = false;
}

}  // namespace qarvel
