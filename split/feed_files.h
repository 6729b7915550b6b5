// Reading the source file and writing part files: the only file access of a
// splitting run. Paths are byte strings used unchanged; a relative path
// resolves against the current folder.
#pragma once

#include <memory>
#include <string>

#include "split/feed_failures.h"
#include "split/line_list.h"
#include "split/line_scan.h"
#include "split/part_file.h"
#include "split/text_store.h"

namespace qarvel {

/// The source's lines: its store, and its text (the store's bytes up to the
/// first NUL) as the line rule makes lines of it.
struct SourceLines {
  std::shared_ptr<const TextStore> store;
  TextMeasure measure;
  std::int64_t size() const { return measure.lines; }
};

/// Opens the source for reading. It stays open, shared for reading only, for
/// as long as the store lives. Throws EFOpenError when the source cannot be
/// opened, is no regular file or is held for writing by another program.
std::shared_ptr<const TextStore> OpenSource(const std::string& source_path);
/// Opens the source and counts its lines on every core. Throws as
/// OpenSource, and EFOpenError when a read of the source fails.
SourceLines LoadSourceLines(const std::string& source_path);

/// Writes `lines` as the part file `part_path` and puts it in place:
/// WritePartFile, then Commit. An existing part file of that name is
/// replaced; while the text is written, no other program can open it.
/// Throws EFCreateError when the file cannot be created or replaced (the
/// existing file stays as it was), EWriteError when fewer bytes reach it than
/// the text holds, EFOpenError when lines read from the source no longer are
/// what was counted (another program wrote it), std::bad_alloc.
void SavePartFile(const LineList& lines, const std::string& part_path);

/// The operations behind an interface, so that a run can be given others.
/// WritePartFile may be called from several threads at once.
class FeedFiles {
 public:
  virtual ~FeedFiles() = default;
  virtual std::shared_ptr<const TextStore> OpenSource(const std::string& source_path) = 0;
  /// Writes the whole text of `lines` under the part file's temporary name,
  /// failing as SavePartFile does; nothing has the part file's name yet.
  virtual std::unique_ptr<WrittenPart> WritePartFile(const LineList& lines,
                                                     const std::string& part_path) = 0;
  /// Removes the temporary file of part file `part_path` that a run which
  /// was killed left, unless another program holds it; says whether the
  /// part file or such a file was there. Never throws.
  virtual bool RemoveLeftTemporary(const std::string& part_path) {
    (void)part_path;
    return false;
  }
};

/// The system's file operations. Part files are put together a thread at a
/// time in a buffer that each thread keeps from part to part.
class SystemFeedFiles : public FeedFiles {
 public:
  std::shared_ptr<const TextStore> OpenSource(const std::string& source_path) override;
  std::unique_ptr<WrittenPart> WritePartFile(const LineList& lines,
                                             const std::string& part_path) override;
  bool RemoveLeftTemporary(const std::string& part_path) override;
};

/// A part file of at most this many bytes is written with one write; a
/// larger one, put together in pieces of about this size.
inline constexpr std::size_t kOneWrite = std::size_t{4} << 20;

}  // namespace qarvel
