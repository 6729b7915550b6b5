// The source file opened for reading and held open for a whole run: the
// store that a splitting run reads. One twin per system: source_file_posix.cpp,
// source_file_win32.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "split/text_store.h"

namespace qarvel {

/// What changes when another program writes a file: its size and the time
/// of its last change, as the open file says.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};

/// The source, open for reading and shared for reading only while the object
/// lives: others may read it but not open it for writing (on POSIX a shared
/// open-file-description lock stands in for that; part files are replaced
/// only when no such lock is held on them). Safe to share between threads.
///
/// Reads that come up short (another program shortened the file) or fail
/// throw EFOpenError, and CheckIntact() throws it (SourceFailure::kChanged)
/// once the file's size or modification time is no longer what it was at the
/// open: another program wrote it, which nothing stops on POSIX.
class SourceFile final : public TextStore {
 public:
  /// Throws EFOpenError when the source cannot be opened (SourceFailure::
  /// kCannotOpen: missing, no access, held for writing by another program, a
  /// folder) or is no regular file (kNotRegularFile).
  explicit SourceFile(const std::string& path);
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  /// Closes the file, and with it lets go of its sharing.
  ~SourceFile() override;

  std::uint64_t Size() const override { return stamp_.size; }
  void Read(std::uint64_t offset, std::size_t size, char* out) const override;
  void CheckIntact(bool changed) const override {
    if (changed || !(Stamp() == stamp_)) ThrowChanged();
  }

 private:
  /// The open file's stamp now; a stamp that can't be read compares unequal
  /// to any real one.
  FileStamp Stamp() const;
  /// EFOpenError (kChanged).
  [[noreturn]] void ThrowChanged() const;

  struct Native;
  std::string path_;
  std::unique_ptr<Native> native_;
  FileStamp stamp_;  // as it was at the open
};

}  // namespace qarvel
