#include "split/range_write_posix.h"

#include <limits.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>

namespace qarvel::posix {

namespace {

// The most that Linux moves in one call.
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

}  // namespace

int WriteRanges(int fd, const std::vector<std::string_view>& ranges) {
  std::vector<iovec> vectors;
  vectors.reserve(ranges.size());
  for (const std::string_view range : ranges)
    if (!range.empty()) vectors.push_back({const_cast<char*>(range.data()), range.size()});

  std::size_t next = 0;
  while (next < vectors.size()) {
    // No more vectors, nor bytes, than one call takes; of a range larger
    // than that, its first part.
    std::size_t count = 0;
    std::size_t bytes = 0;
    while (next + count < vectors.size() && count < IOV_MAX &&
           bytes + vectors[next + count].iov_len <= kMostPerCall) {
      bytes += vectors[next + count].iov_len;
      ++count;
    }
    iovec head = {vectors[next].iov_base, kMostPerCall};
    const ssize_t put =
        count > 0 ? ::writev(fd, &vectors[next], static_cast<int>(count)) : ::writev(fd, &head, 1);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EFAULT) {
      // The kernel's read of a page that is gone raises no signal; ours
      // does, so that the handler of a mapped view mends it and notes the
      // fault, as for any read of that page.
      static_cast<void>(*static_cast<volatile const char*>(vectors[next].iov_base));
      return EFAULT;
    }
    if (put <= 0) return put < 0 ? errno : ENOSPC;
    // Past what was taken, to the rest of a range cut short.
    auto left = static_cast<std::size_t>(put);
    while (left > 0 && left >= vectors[next].iov_len) left -= vectors[next++].iov_len;
    if (left > 0) {
      vectors[next].iov_base = static_cast<char*>(vectors[next].iov_base) + left;
      vectors[next].iov_len -= left;
    }
  }
  return 0;
}

}  // namespace qarvel::posix
