// A part file as the system holds it while it is written: its text goes to a
// temporary file beside it, which takes the part file's name only once the
// whole text is in it. So no name of a part file ever leads to a part cut off,
// whatever stops the program. One twin per system: part_file_posix.cpp,
// part_file_win32.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qarvel {

/// A part file whose whole text is written, under a temporary name beside
/// its own (TemporaryPartName). Destroyed without Commit(), it is removed
/// again.
class WrittenPart {
 public:
  virtual ~WrittenPart() = default;
  /// Gives it the part file's name, replacing what had it. Throws
  /// EFCreateError when that name cannot be replaced, EWriteError when the
  /// system says the text did not reach the file.
  virtual void Commit() = 0;
};

/// One part file being written by the system's file functions. Safe to use
/// from any one thread at a time; several part files may be written at once
/// on several threads.
class PartFile final : public WrittenPart {
 public:
  /// Checks that `path` may be replaced and creates its temporary file
  /// (TemporaryPartName: one that a killed run left is replaced, one that
  /// another running program holds is not). Throws EFCreateError, with the part file's name, and
  /// changes nothing when the part file cannot be replaced: a missing or
  /// unwritable folder, an existing file that is read-only or held by
  /// another program, an invalid name, or a name that is no regular file
  /// (directly or through a link).
  explicit PartFile(const std::string& path);
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  /// Removes the temporary file unless Commit() put it in place; never
  /// throws.
  ~PartFile() override;

  /// Appends `pieces`, in order, to the temporary file: all of their bytes,
  /// in as few calls as the system allows (one below its largest transfer).
  /// Throws EWriteError, with the part file and the system's reason, when
  /// fewer bytes reach the file.
  void Write(std::span<const std::string_view> pieces);
  void Write(std::string_view bytes) { Write(std::span<const std::string_view>(&bytes, 1)); }

  /// Closes the temporary file and gives it the part file's name, replacing
  /// what was there: a link is replaced itself, never written through.
  void Commit() override;

 private:
  struct Native;
  std::string path_;
  std::unique_ptr<Native> native_;
};

/// Removes the temporary file of part file `path` when a run that was killed
/// left it: when it is a file that no running program holds. Says whether
/// the part file or its temporary file was there. Never throws.
bool RemoveLeftTemporaryPart(const std::string& path);

}  // namespace qarvel
