// An in-memory stand-in for the file operations, for tests and benchmarks of
// the splitting run: sources are byte strings held by path, and part files are
// recorded as they are put in place.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "split/feed_files.h"

namespace qarvel::testing {

/// A store that holds `bytes`.
std::shared_ptr<const TextStore> MemoryStore(std::string bytes);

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
  /// Names that Exists finds besides the sources and the part files saved.
  std::set<std::string> present;
  /// The names among `present` that are folders.
  std::set<std::string> folders;
  /// Every name Exists was asked about, in order.
  std::vector<std::string> asked;
  /// The part file (1 for the first one written) whose creation fails with
  /// EFCreateError, and one whose Commit does; 0 for none.
  int fail_on_save = 0;
  int fail_on_commit = 0;
  /// Off, the written form is still put together but only its size is kept:
  /// for benchmarks.
  bool record_bytes = true;
  /// The stems RemoveLeftovers was given.
  std::vector<std::string> leftovers_removed;

  std::shared_ptr<const TextStore> OpenSource(const std::string& source_path) override;
  std::unique_ptr<PartFile> CreatePart(const std::string& part_path) override;
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  void RemoveLeftovers(const std::string& stem) override;

 private:
  class Part;
  std::mutex mutex_;
};

/// The number in a part file's name: the digits before its ".xml".
int PartNumberOf(std::string_view part_path);

}  // namespace qarvel::testing
