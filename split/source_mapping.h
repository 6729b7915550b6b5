// The source file opened and mapped whole: the system's part of the mapped
// source (split/mapped_source.cpp). One twin per system:
// source_mapping_posix.cpp, source_mapping_win32.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qarvel {

/// What changes when another program writes a file: its size and the time
/// of its last change, as the open file says.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};

/// The source open for reading, shared for reading only (others may read it
/// but not open it for writing), and mapped read-only. An empty file maps
/// nothing (data() is null).
class SourceMapping {
 public:
  /// Throws EFOpenError when the source cannot be opened (SourceFailure::
  /// kCannotOpen), is no regular file (kNotRegularFile) or cannot be mapped.
  explicit SourceMapping(const std::string& path);
  SourceMapping(const SourceMapping&) = delete;
  SourceMapping& operator=(const SourceMapping&) = delete;
  /// Unmaps the view (if Unmap() was not called) and closes the file.
  ~SourceMapping();

  char* data() const { return data_; }
  std::size_t size() const { return size_; }
  /// The open file's stamp now; a stamp that can't be read compares unequal
  /// to any real one.
  FileStamp Stamp() const;
  /// Lets go of the view. `zeroed`: a fault handler put zero pages in its
  /// place (InstallViewFaultHandler), which go another way.
  void Unmap(bool zeroed);
  /// EFOpenError (kUnreadable) with the system's text for the fault that a
  /// handler noted, `fault_code` being its code (0 for none given).
  [[noreturn]] void ThrowUnreadable(std::uint32_t fault_code) const;
  /// EFOpenError (kChanged) with the system's text for a failed read.
  [[noreturn]] void ThrowChanged() const;

 private:
  struct Native;
  std::string path_;
  std::unique_ptr<Native> native_;
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

/// Installs, once per process, the handler that mends a guarded view
/// (split/guarded_views.h) whose page cannot be read: zero pages take the
/// rest of the view's place, the view is marked, and the read goes on. Safe
/// on any thread.
void InstallViewFaultHandler();

}  // namespace qarvel
