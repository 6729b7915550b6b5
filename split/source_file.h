// The source file opened for reading and held open for a whole run: the
// system's part of the file store (split/file_store.cpp). One twin per system:
// source_file_posix.cpp, source_file_win32.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qarvel {

/// What changes when another program writes a file: its size and the time
/// of its last change, as the open file says.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};

/// The source open for reading and shared for reading only: others may read
/// it but not open it for writing (on POSIX a shared open-file-description
/// lock stands in for that; a part file is created under an exclusive one).
class SourceFile {
 public:
  /// Throws EFOpenError when the source cannot be opened (SourceFailure::
  /// kCannotOpen) or is no regular file (kNotRegularFile).
  explicit SourceFile(const std::string& path);
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  /// Closes the file, and with it lets go of its sharing.
  ~SourceFile();

  /// The file's size when it was opened.
  std::uint64_t Size() const { return size_; }
  /// The open file's stamp now; a stamp that can't be read compares unequal
  /// to any real one.
  FileStamp Stamp() const;
  /// Reads bytes [offset, offset + size) into `out`, from any thread.
  /// Throws EFOpenError: kChanged when the file ends before them (another
  /// program shortened it), kUnreadable with the system's text when the read
  /// fails (a device error, a network drive gone).
  void Read(std::uint64_t offset, std::size_t size, char* out) const;
  /// EFOpenError (kChanged) with the system's text for a failed read.
  [[noreturn]] void ThrowChanged() const;

 private:
  struct Native;
  std::string path_;
  std::unique_ptr<Native> native_;
  std::uint64_t size_ = 0;
};

}  // namespace qarvel
