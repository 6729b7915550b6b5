// Writing a part file's written form straight from where its bytes lie (the
// mapped source, the appended entries) with writev, instead of assembling it
// in a buffer first. POSIX only: on Windows a part file is one WriteFile from
// one buffer.
#pragma once

#include <string_view>
#include <vector>

namespace qarvel::posix {

/// Writes `ranges`, one after another, to `fd`: one writev call when the
/// system takes them all at once, more only for what it left. Returns 0 when
/// all is written, else the error number (ENOSPC for a write that took
/// nothing; EFAULT when a range could not be read, as a page of a shortened
/// source cannot: the first byte left is then read here too, so that the
/// handler that guards a mapped view sees the fault).
int WriteRanges(int fd, const std::vector<std::string_view>& ranges);

}  // namespace qarvel::posix
