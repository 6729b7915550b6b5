// A part file as the system holds it while it is written: the few calls that
// SavePartFile (split/feed_files.cpp) puts together. One twin per system:
// part_file_posix.cpp, part_file_win32.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qarvel {

/// What tells one file from another on its volume, whatever its names.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// A part file open for writing and held so that no other program can open
/// it. A name that is a link to a regular file writes through the link.
class PartFile {
 public:
  /// Creates the part file, or empties the existing one, without blocking.
  /// Throws EFCreateError (and creates or empties nothing) when it cannot be
  /// created or replaced: a missing or unwritable folder, an existing file
  /// that is read-only or held by another program, an invalid name, or a name
  /// that is something other than a regular file (a device, FIFO, socket or
  /// folder, directly or through a link: the reason says so).
  explicit PartFile(const std::string& path);
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  /// Closes it if it is still open; a failure to close is not reported here.
  ~PartFile();

  /// The file that the name led to when it was created.
  FileIdentity Identity() const { return identity_; }
  /// Writes all `size` bytes (in one call below the system's largest
  /// transfer). Throws EWriteError, with the part file and the system's reason,
  /// when fewer bytes reach the file.
  void Write(const char* data, std::uint64_t size);
  /// Closes it. Throws EWriteError when the system says that what was written
  /// did not reach the file.
  void Close();

 private:
  struct Native;
  std::string path_;
  std::unique_ptr<Native> native_;
  FileIdentity identity_;
};

/// The identity of the regular file that `path` names itself: none when the
/// name is missing, a link, or anything but a regular file.
std::optional<FileIdentity> RegularFileNamed(const std::string& path);

/// Removes the name `path`, as far as the system lets us; never throws.
void RemoveName(const std::string& path);

}  // namespace qarvel
