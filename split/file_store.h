// The source file as the splitting run reads it: opened once, held open with
// its sharing until the last line list that refers to it lets go, and read
// where and when its bytes are needed, never mapped and never read whole.
#pragma once

#include <memory>
#include <string>

#include "split/text_store.h"

namespace qarvel {

/// Opens `source_path` for reading. While the store lives, others may read
/// the source but not open it for writing (a part file that is the source
/// under another name, through a hard or symbolic link, then cannot be
/// created).
///
/// Reads that come up short (another program shortened the file) or fail
/// throw EFOpenError, and CheckIntact() throws it (SourceFailure::kChanged)
/// once the file's size or modification time is no longer what it was at
/// the open: another program wrote it, which nothing stops on POSIX.
///
/// Throws EFOpenError when the source cannot be opened, is no regular file or
/// is held for writing by another program.
std::shared_ptr<const TextStore> OpenSourceStore(const std::string& source_path);

}  // namespace qarvel
