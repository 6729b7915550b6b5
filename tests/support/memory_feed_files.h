// An in-memory stand-in for the file operations, for tests and benchmarks of
// the splitting run: sources are byte strings held by path, and part files are
// recorded as they are put in place.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "split/feed_files.h"

namespace qarvel::testing {

/// Safe to write part files to from several threads at once, as the run
/// does; the public fields are read once the run has returned.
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
  /// Every part file put in place, in order.
  std::vector<Saved> saved;
  /// The part file (1 for the first one written) whose creation fails with
  /// EFCreateError; 0 for none.
  int fail_on_save = 0;
  /// Off, the written form is still put together but only its size is kept:
  /// for benchmarks.
  bool record_bytes = true;

  std::shared_ptr<const TextStore> OpenSource(const std::string& source_path) override;
  std::unique_ptr<WrittenPart> WritePartFile(const LineList& lines,
                                             const std::string& part_path) override;

 private:
  class Part;
  std::mutex mutex_;
};

}  // namespace qarvel::testing
