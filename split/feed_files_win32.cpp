// The feed file operations on Windows, with the system's ANSI file functions.
//
// The source is held open for reading with read sharing only for as long as
// it is mapped (split/mapped_source_win32.cpp). A part file is opened for
// reading and writing without any sharing, created or emptied by the open
// itself.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "split/feed_files.h"
#include "split/mapped_source.h"
#include "split/win32_files.h"

namespace qarvel {

namespace {

// WriteFile takes a 32-bit count: texts of 4 GiB or more go in pieces of at
// most this many bytes, everything smaller in one call.
constexpr std::uint64_t kLargestTransfer = MAXDWORD;

[[noreturn]] void ThrowWriteError(const std::string& path, DWORD error) {
  // The description first: the full-path call may change the error code.
  const std::string reason = win32::Describe(error);
  throw EWriteError(win32::FullPath(path), reason);
}

}  // namespace

LineList LoadSourceLines(const std::string& source_path) {
  return LineList::FromStore(MapSource(source_path));
}

void SavePartFile(const LineList& lines, const std::string& part_path, ByteBuffer& text) {
  std::exception_ptr unreadable_source;
  {
    win32::ScopedHandle file(::CreateFileA(part_path.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                           nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) win32::ThrowCreateError(part_path, ::GetLastError());

    text.Resize(lines.WrittenSize());
    const bool whole = lines.WriteTo(text.data()) == text.size();
    try {
      lines.CheckIntact(!whole);
    } catch (const EFOpenError&) {
      unreadable_source = std::current_exception();
    }
    if (!unreadable_source) {
      for (std::uint64_t done = 0; done < text.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min(text.size() - done, kLargestTransfer));
        DWORD put = 0;
        if (!::WriteFile(file.get(), text.data() + done, chunk, &put, nullptr))
          ThrowWriteError(part_path, ::GetLastError());
        if (put != chunk) ThrowWriteError(part_path, ERROR_DISK_FULL);
        done += put;
      }
    }
  }
  if (unreadable_source) {
    // Nothing read from a source that could not be read whole goes on disk,
    // and no empty part file is left in its place.
    ::DeleteFileA(part_path.c_str());
    std::rethrow_exception(unreadable_source);
  }
}

}  // namespace qarvel
