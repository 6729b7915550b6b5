// An in-memory stand-in for the file operations, for tests and benchmarks of
// the splitting run: sources are byte strings held by path, and part files are
// recorded as they are written.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "split/byte_buffer.h"
#include "split/feed_files.h"

namespace qarvel::testing {

class MemoryFeedFiles final : public FeedFiles {
 public:
  struct Saved {
    std::string path;
    std::string bytes;  // empty unless record_bytes
    std::uint64_t size = 0;
    friend bool operator==(const Saved&, const Saved&) = default;
  };

  /// Loading a path that is not here fails as a missing file does.
  std::map<std::string, std::string> sources;
  /// Every path loaded, in order.
  std::vector<std::string> loaded;
  /// Every part file written, in order.
  std::vector<Saved> saved;
  /// The part file (1 for the first saved) whose creation fails with
  /// EFCreateError; 0 for none.
  int fail_on_save = 0;
  /// Off, the written form is still assembled (in one reused buffer) but only
  /// its size is kept: for benchmarks.
  bool record_bytes = true;

  LineList LoadSourceLines(const std::string& source_path) override;
  void SavePartFile(const LineList& lines, const std::string& part_path) override;

 private:
  ByteBuffer text_;
};

}  // namespace qarvel::testing
