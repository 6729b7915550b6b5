// The source file as the splitting run reads it: opened once, mapped whole
// into memory, and held open with its sharing until the last line list that
// refers to it lets go.
#pragma once

#include <memory>
#include <string>

#include "split/line_list.h"

namespace qarvel {

/// Opens `source_path` for reading and maps it. While the store lives, others
/// may read the source but not open it for writing (a part file that is the
/// source under another name, through a hard or symbolic link, then cannot be
/// created). An empty file maps nothing.
///
/// Should a page of the mapping become unreadable (another program shortens
/// the file, a network drive goes away), it reads as zeros instead of ending
/// the program. The store's CheckIntact() throws EFOpenError with the
/// system's text for an input/output error when that happened
/// (SourceFailure::kUnreadable) or when the file's size or modification time
/// is no longer what it was at the open (kChanged: another program wrote it,
/// which nothing stops on POSIX).
///
/// Throws EFOpenError when the source cannot be opened, is no regular file, is
/// held for writing by another program or cannot be mapped.
std::shared_ptr<const TextStore> MapSource(const std::string& source_path);

}  // namespace qarvel
