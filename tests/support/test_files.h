// Helpers for tests that work on real files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qarvel::testing {

/// A fresh, empty folder under the system's temporary folder, removed with
/// everything in it when the object goes out of scope.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  ~ScopedTempDir();

  const std::filesystem::path& path() const { return path_; }
  /// The path of `name` inside the folder, as a string.
  std::string File(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

/// Writes `bytes` to `path` exactly, replacing what was there.
void WriteBytes(const std::string& path, std::string_view bytes);
/// The whole content of `path`; fails the current test when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace qarvel::testing
