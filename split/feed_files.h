// Reading the source file into lines and writing part files: the only file
// access of a splitting run. Paths are byte strings used unchanged; a relative
// path resolves against the current folder.
#pragma once

#include <string>

#include "split/feed_failures.h"
#include "split/line_list.h"

namespace qarvel {

/// Reads the whole source with one read and makes its lines (LineList::
/// FromText). While it is open, others may read the source but not write it.
/// Throws EFOpenError when the source cannot be opened, is no regular file or
/// is held for writing by another program.
LineList LoadSourceLines(const std::string& source_path);

/// Creates the part file (an existing one is emptied first) and writes the
/// written form of `lines` with one write. While it is open, no other program
/// can open it. Throws EFCreateError when the file cannot be created or
/// replaced (the existing file stays unchanged), EWriteError when fewer bytes
/// reach it than the text holds (the file stays, closed, with what was written).
void SavePartFile(const LineList& lines, const std::string& part_path);

/// The two operations behind an interface, so that a run can be given others.
class FeedFiles {
 public:
  virtual ~FeedFiles() = default;
  virtual LineList LoadSourceLines(const std::string& source_path) = 0;
  virtual void SavePartFile(const LineList& lines, const std::string& part_path) = 0;
};

/// The real file operations above.
FeedFiles& SystemFeedFiles();

}  // namespace qarvel
