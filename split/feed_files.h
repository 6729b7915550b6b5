// Reading the source and writing part files: the one seam between a splitting
// run and the file system. Paths are byte strings used unchanged; a relative
// path resolves against the current folder. The system's operations are one
// twin per system (feed_files_posix.cpp, feed_files_win32.cpp); tests give an
// in-memory one (tests/support/memory_feed_files.h).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "split/feed_failures.h"
#include "split/line_list.h"
#include "split/line_scan.h"
#include "split/text_store.h"

namespace qarvel {

class RunThreads;

/// A part file being written: its text goes to a file beside it under a
/// temporary name of this run's own (or, where the system can, under no name
/// at all), which takes the part file's name only in Commit, once the whole
/// text is there. So no name of a part file ever leads to a part cut off.
/// Destroyed without Commit, the file goes again, and whatever had the part
/// file's name stays as it was. Used from one thread at a time.
class PartFile {
 public:
  virtual ~PartFile() = default;
  /// Appends `pieces`, in order: all of their bytes, in as few calls as the
  /// system allows. Throws EWriteError, with the part file and the system's
  /// reason, when fewer bytes reach the file.
  virtual void Write(std::span<const std::string_view> pieces) = 0;
  /// Gives it the part file's name, replacing what had it (a link is
  /// replaced itself, never written through). Throws EFCreateError when that
  /// name cannot be replaced, EWriteError when the system says the text did
  /// not reach the file.
  virtual void Commit() = 0;
};

/// The file system as a run sees it. Every member may be called from
/// several threads at once.
class FeedFiles {
 public:
  virtual ~FeedFiles() = default;
  /// Opens the source for reading. It stays open, shared for reading only,
  /// for as long as the store lives. Throws EFOpenError when the source
  /// cannot be opened (SourceFailure::kCannotOpen: missing, no access, held
  /// for writing by another program, a folder) or is no regular file
  /// (kNotRegularFile).
  virtual std::shared_ptr<const TextStore> OpenSource(const std::string& source_path) = 0;
  /// Starts the text of part file `part_path`. Throws EFCreateError, with
  /// the part file's name, and changes nothing when it cannot be replaced: a
  /// missing or unwritable folder, an existing file that is read-only, held
  /// by another program or no regular file (directly or through a link), an
  /// invalid name. What has the name may be looked at here or only at
  /// PartFile::Commit, which then throws the same.
  virtual std::unique_ptr<PartFile> CreatePart(const std::string& part_path) = 0;
  /// Whether anything has the name `path` (a file, a folder, a device;
  /// through a link, what it leads to). False when it cannot be told, for
  /// instance in a folder that may not be read. Never throws.
  virtual bool Exists(const std::string& path) = 0;
  /// Whether `path` names a folder (through a link, what it leads to). False
  /// when it cannot be told. Never throws.
  virtual bool IsFolder(const std::string& path) = 0;
  /// Removes the temporary files that runs which were killed left beside
  /// part files whose paths start with `stem` (PartStem): those of the
  /// current user that no running program holds. Never throws.
  virtual void RemoveLeftovers(const std::string& stem) { (void)stem; }
};

/// The system's file operations. A part file never replaces the source it
/// opened last, whatever its name.
class SystemFeedFiles final : public FeedFiles {
 public:
  std::shared_ptr<const TextStore> OpenSource(const std::string& source_path) override;
  std::unique_ptr<PartFile> CreatePart(const std::string& part_path) override;
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  void RemoveLeftovers(const std::string& stem) override;

 private:
  /// The source by the system's identity of it: set by OpenSource, before
  /// any part file is made, and only read after.
  struct FileId {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool known = false;
  };
  FileId source_;
};

/// The source's lines: its store, and its text (the store's bytes up to the
/// first NUL) as the line rule makes lines of it.
struct SourceLines {
  std::shared_ptr<const TextStore> store;
  TextMeasure measure;
  std::int64_t size() const { return measure.lines; }
};

/// Opens the source through `files` and counts its lines on `threads`: a
/// run's first step. Throws as FeedFiles::OpenSource, and EFOpenError when a
/// read of the source fails.
SourceLines LoadSourceLines(FeedFiles& files, const std::string& source_path, RunThreads& threads);
/// As above, with the system's file operations, counted on this thread.
SourceLines LoadSourceLines(const std::string& source_path);

/// A part file of at most this many bytes is written with one write; a
/// larger one that cannot be written as it lies, in pieces of about this
/// size.
inline constexpr std::size_t kOneWrite = std::size_t{4} << 20;

/// Writes the whole text of `lines` as part file `part_path` through
/// `files`, put together in `scratch` in pieces of at most `chunk` bytes;
/// nothing has the part file's name yet. Throws as CreatePart and
/// PartFile::Write, EFOpenError when lines read from the source no longer are
/// what was counted (another program wrote it), std::bad_alloc.
std::unique_ptr<PartFile> WritePartFile(FeedFiles& files, const LineList& lines,
                                        const std::string& part_path, LineList::Scratch& scratch,
                                        std::size_t chunk = kOneWrite);

/// WritePartFile with the system's file operations, then Commit: the part
/// file whole under its name. Throws as both.
void SavePartFile(const LineList& lines, const std::string& part_path);

}  // namespace qarvel
