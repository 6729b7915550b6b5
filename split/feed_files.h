// Reading the source file into lines and writing part files: the only file
// access of a splitting run. Paths are byte strings used unchanged; a relative
// path resolves against the current folder.
#pragma once

#include <string>

#include "split/byte_buffer.h"
#include "split/feed_failures.h"
#include "split/line_list.h"

namespace qarvel {

/// Opens the source and makes its lines (LineList::FromStore) from the file
/// held open and read where its bytes are needed (OpenSourceStore). The
/// source stays open, shared for reading only, for as long as a list holds
/// any of its lines. Throws EFOpenError when the source cannot be opened, is
/// no regular file or is held for writing by another program, or a read of
/// it fails.
LineList LoadSourceLines(const std::string& source_path);

/// Creates the part file (an existing one is emptied first), assembles the
/// written form of `lines` in `text` (resized to fit; its memory is kept for
/// the next part), reading their bytes from their stores, and writes it with
/// one write. While it is open, no other program can open it. Throws
/// EFCreateError when the file cannot be created or replaced, or its name is
/// something other than a regular file (the existing file stays unchanged);
/// EWriteError when fewer bytes reach it than the text holds; EFOpenError,
/// before anything is written, when the lines' source could not be read whole
/// or was changed (TextStore::CheckIntact); std::bad_alloc. After any failure
/// once it is created, the part file is removed again, so none is ever left
/// cut off: only while its name still leads to the very file created, never
/// through a link.
void SavePartFile(const LineList& lines, const std::string& part_path, ByteBuffer& text);
/// As above, with a buffer of its own.
void SavePartFile(const LineList& lines, const std::string& part_path);

/// The two operations behind an interface, so that a run can be given others.
class FeedFiles {
 public:
  virtual ~FeedFiles() = default;
  /// A list made by LineList::FromStore.
  virtual LineList LoadSourceLines(const std::string& source_path) = 0;
  virtual void SavePartFile(const LineList& lines, const std::string& part_path) = 0;
};

/// The real file operations above, for one run: part files are assembled in
/// one buffer that is kept from one part file to the next and grows only when
/// a part file is larger than any before.
class SystemFeedFiles : public FeedFiles {
 public:
  LineList LoadSourceLines(const std::string& source_path) override;
  void SavePartFile(const LineList& lines, const std::string& part_path) override;

 private:
  ByteBuffer text_;
};

}  // namespace qarvel
