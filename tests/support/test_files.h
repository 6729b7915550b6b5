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
  /// The folder's path as the program holds paths: UTF-8 (on POSIX systems,
  /// the system's bytes).
  std::string Path() const;
  /// The path of `name` (held the same way) inside the folder.
  std::string File(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

/// Writes `bytes` to `path` (held as the program holds paths) exactly,
/// replacing what was there.
void WriteBytes(const std::string& path, std::string_view bytes);
/// The whole content of `path`; fails the current test when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace qarvel::testing
