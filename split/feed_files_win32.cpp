// The file operations on Windows, with the system's wide file functions. Paths
// are UTF-8 inside the program; they become UTF-16 here, once, at the system's
// calls, and the full paths and the system's words in the failure texts come
// back as UTF-8. Each system error becomes a failure's text once, here;
// handles close themselves.
//
// The source is opened for reading with read sharing only and stays open for
// the whole run: nobody can write it meanwhile, and a part file that is the
// source under another name (a hard link) cannot be opened to be replaced. It
// is read at given offsets (ReadFile with an OVERLAPPED offset on the
// synchronous handle), which the system keeps apart when two threads read at
// once.
//
// A part file's text goes to a temporary file of this run's own beside it,
// created new and opened without any sharing, so that no other program (no
// other run) can open or delete it while it is written; MoveFileExW puts it
// in the part file's place once it is whole. The system refuses what is no
// file (device names, folders).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "base/wide_text.h"
#include "split/feed_failures.h"
#include "split/feed_files.h"
#include "split/part_file_name.h"

namespace qarvel {

const PathRules& SystemPathRules() { return kWindowsPathRules; }

// Paths are UTF-8: no byte of a multi-byte UTF-8 character is below 0x80, so
// the path rules have no double-byte characters to step over.
const CodePage& PathCodePage() {
  static const CodePage utf8;
  return utf8;
}

namespace {

// ---- Handles, paths and failures

// Owns a handle; closes it when it goes out of scope, after success and
// failure alike. Null and INVALID_HANDLE_VALUE both mean none: the file
// functions give the one on failure, other functions the other.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle = nullptr) : handle_(handle) {}
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ~ScopedHandle() { Close(); }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  // Closes it now, if it holds one; false when the system says it failed.
  bool Close() {
    const HANDLE handle = std::exchange(handle_, nullptr);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE || ::CloseHandle(handle);
  }

 private:
  HANDLE handle_;
};

// The full form of `path` as GetFullPathNameW gives it, or nothing.
std::optional<std::wstring> FullWidePath(const std::wstring& path) {
  wchar_t buffer[MAX_PATH];
  const DWORD length = ::GetFullPathNameW(path.c_str(), MAX_PATH, buffer, nullptr);
  if (length == 0) return std::nullopt;
  if (length < MAX_PATH) return std::wstring(buffer, length);
  std::wstring longer(length, L'\0');
  const DWORD again = ::GetFullPathNameW(path.c_str(), length, longer.data(), nullptr);
  if (again == 0 || again >= length) return std::nullopt;
  longer.resize(again);
  return longer;
}

bool StartsWith(const std::wstring& text, const wchar_t* start) {
  return text.rfind(start, 0) == 0;
}

// `path` (UTF-8) as the wide file functions take it: UTF-16 and otherwise as
// given, so that it names what the same path names to the ANSI functions;
// but a path whose full form is MAX_PATH characters or longer, which the
// plain form cannot reach, as the "\\?\" form of its full path (a drive's
// "\\?\D:\...", a share's "\\?\UNC\server\share\..."), which the system takes
// up to 32,767 characters long.
std::wstring SystemPath(const std::string& path) {
  std::wstring wide = WideFromUtf8(path);
  // Already of the "\\?\" or the device form "\\.\": the system takes it as
  // it is.
  if (StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\\\.\\")) return wide;
  const std::optional<std::wstring> full = FullWidePath(wide);
  if (!full || full->size() < MAX_PATH) return wide;
  // The full form has no "." or ".." left and only "\" between names, as the
  // "\\?\" form needs them.
  if (StartsWith(*full, L"\\\\")) return L"\\\\?\\UNC\\" + full->substr(2);
  if (full->size() >= 3 && (*full)[1] == L':' && (*full)[2] == L'\\') return L"\\\\?\\" + *full;
  return wide;
}

// The full form of `path` from GetFullPathNameW with a buffer of MAX_PATH
// characters; a longer full path is fetched with the size the first call asks
// for. A path that the function cannot take is shown as it was given.
std::string FullPath(const std::string& path) {
  const std::optional<std::wstring> full = FullWidePath(WideFromUtf8(path));
  return full ? Utf8FromWide(*full) : path;
}

// The system's own words for `error`, as its message table has them in the
// language it chooses (FormatMessageW), cut to a buffer of 256 characters.
std::string Describe(DWORD error) {
  wchar_t buffer[256];
  const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, buffer, 256, nullptr);
  return Utf8FromWide(std::wstring_view(buffer, length));
}

// The failures take the error code first: the full-path call may change it.
[[noreturn]] void ThrowOpenError(const std::string& path, DWORD error,
                                 SourceFailure cause = SourceFailure::kCannotOpen) {
  const std::string reason = Describe(error);
  throw MakeOpenError(FullPath(path), reason, cause);
}

[[noreturn]] void ThrowCreateError(const std::string& path, DWORD error,
                                   PartFailure cause = PartFailure::kCannotCreate) {
  const std::string reason = Describe(error);
  throw MakeCreateError(FullPath(path), reason, cause);
}

[[noreturn]] void ThrowWriteError(const std::string& path, DWORD error) {
  const std::string reason = Describe(error);
  throw EWriteError(FullPath(path), reason);
}

// ---- The source

// The volume and the file index: what two names of one file share.
struct FileIdentity {
  DWORD volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file, &information)) return std::nullopt;
  return FileIdentity{
      information.dwVolumeSerialNumber,
      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// What changes when another program writes a file: its size and the time of
// its last change.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file, &information)) return std::nullopt;
  return FileStamp{
      (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow,
      static_cast<std::int64_t>((std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                                information.ftLastWriteTime.dwLowDateTime)};
}

class WindowsSourceFile final : public TextStore {
 public:
  explicit WindowsSourceFile(const std::string& path) : path_(path) {
    file_ = ScopedHandle(::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_.valid()) ThrowOpenError(path, ::GetLastError());
    // Devices and pipes have no size and could block or never end.
    if (::GetFileType(file_.get()) != FILE_TYPE_DISK)
      ThrowOpenError(path, ERROR_INVALID_PARAMETER, SourceFailure::kNotRegularFile);
    const std::optional<FileStamp> stamp = StampOf(file_.get());
    const std::optional<FileIdentity> id = IdOf(file_.get());
    if (!stamp || !id) ThrowOpenError(path, ::GetLastError());
    stamp_ = *stamp;
    id_ = *id;
  }

  FileIdentity Id() const { return id_; }

  std::uint64_t Size() const override { return stamp_.size; }

  void Read(std::uint64_t offset, std::size_t size, char* out) const override {
    while (size > 0) {
      // ReadFile takes a 32-bit count.
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
      OVERLAPPED at = {};
      at.Offset = static_cast<DWORD>(offset);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
      DWORD got = 0;
      if (!::ReadFile(file_.get(), out, wanted, &got, &at)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_HANDLE_EOF) ThrowChanged();
        const std::string reason = Describe(error);
        throw MakeReadError(FullPath(path_), reason);
      }
      if (got == 0) ThrowChanged();
      out += got;
      offset += got;
      size -= got;
    }
  }

  void CheckIntact(bool changed) const override {
    const std::optional<FileStamp> stamp = StampOf(file_.get());
    if (changed || !stamp || !(*stamp == stamp_)) ThrowChanged();
  }

 private:
  [[noreturn]] void ThrowChanged() const { throw MakeChangedError(FullPath(path_)); }

  std::string path_;
  ScopedHandle file_;  // open, with its sharing, as long as the file is held
  FileStamp stamp_;
  FileIdentity id_;
};

// ---- Part files

// WriteFile takes a 32-bit count: texts of 4 GiB or more go in pieces of at
// most this many bytes.
constexpr std::uint64_t kLargestTransfer = MAXDWORD;
// Pieces smaller than this are gathered into one WriteFile call, in a buffer
// on the writing thread's stack.
constexpr std::size_t kGathered = std::size_t{64} << 10;

// An existing part file is opened as it would be to be rewritten, but left as
// it is: a read-only file, a folder, a file that another program holds (the
// source among them, under another name) fail here with the system's reason,
// before anything is written. A name that opens a device (NUL, a console, a
// port) is refused: a part file is a file on a disk.
void CheckReplaceable(const std::string& path, const std::optional<FileIdentity>& source) {
  const std::wstring name = SystemPath(path);
  ScopedHandle existing(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!existing.valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return;
    if (error == ERROR_SHARING_VIOLATION) {
      // Held open: by the run itself, as its source, or by another program.
      ScopedHandle looked(::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      const std::optional<FileIdentity> id = looked.valid() ? IdOf(looked.get()) : std::nullopt;
      ThrowCreateError(
          path, error,
          source && id && *id == *source ? PartFailure::kIsTheSource : PartFailure::kHeld);
    }
    ThrowCreateError(path, error);
  }
  if (::GetFileType(existing.get()) != FILE_TYPE_DISK)
    ThrowCreateError(path, ERROR_INVALID_PARAMETER);
}

// A tag no other run takes: different for each process, counted up within
// it.
std::uint64_t NewTemporaryTag() {
  static const std::uint64_t seed = [] {
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return static_cast<std::uint64_t>(counter.QuadPart) ^
           (std::uint64_t{::GetCurrentProcessId()} << 32) ^ ::GetTickCount64();
  }();
  static std::atomic<std::uint64_t> count{0};
  // splitmix64, so that tags one after another share no digits.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15u * ++count;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

class WindowsPartFile final : public PartFile {
 public:
  WindowsPartFile(const std::string& path, const std::optional<FileIdentity>& source)
      : path_(path) {
    CheckReplaceable(path_, source);
    // Created new, never over another file, and held unshared from the
    // moment it exists.
    for (int attempt = 0; attempt < 8; ++attempt) {
      std::string temporary = TemporaryPartName(path_, NewTemporaryTag());
      file_ =
          ScopedHandle(::CreateFileW(SystemPath(temporary).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (file_.valid()) {
        temporary_ = std::move(temporary);
        break;
      }
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_EXISTS) ThrowCreateError(path_, error);
    }
    if (!file_.valid()) ThrowCreateError(path_, ERROR_FILE_EXISTS);
    if (::GetFileType(file_.get()) != FILE_TYPE_DISK)
      ThrowCreateError(path_, ERROR_INVALID_PARAMETER);
  }
  WindowsPartFile(const WindowsPartFile&) = delete;
  WindowsPartFile& operator=(const WindowsPartFile&) = delete;

  // Removes the temporary file unless it was put in place. Nobody else could
  // open it while we held it, and a file that someone put under its name
  // since cannot be ours: DeleteFileW goes by name only once our handle has
  // let go of it, and the name is this run's alone.
  ~WindowsPartFile() override {
    file_.Close();
    if (!temporary_.empty()) ::DeleteFileW(SystemPath(temporary_).c_str());
  }

  // Large pieces go as they lie, one WriteFile each; small ones are gathered
  // first, so that a part file of many small pieces takes few calls and no
  // memory beyond the stack's.
  void Write(std::span<const std::string_view> pieces) override {
    char gathered[kGathered];
    std::size_t size = 0;
    for (const std::string_view piece : pieces) {
      if (size + piece.size() > kGathered) {
        WriteAll(gathered, size);
        size = 0;
      }
      if (piece.size() >= kGathered) {
        WriteAll(piece.data(), piece.size());
        continue;
      }
      std::memcpy(gathered + size, piece.data(), piece.size());
      size += piece.size();
    }
    WriteAll(gathered, size);
  }

  void Commit() override {
    if (!file_.Close()) ThrowWriteError(path_, ::GetLastError());
    if (!::MoveFileExW(SystemPath(temporary_).c_str(), SystemPath(path_).c_str(),
                       MOVEFILE_REPLACE_EXISTING))
      ThrowCreateError(path_, ::GetLastError());
    temporary_.clear();
  }

 private:
  void WriteAll(const char* data, std::uint64_t size) {
    for (std::uint64_t done = 0; done < size;) {
      const DWORD chunk = static_cast<DWORD>(std::min(size - done, kLargestTransfer));
      DWORD put = 0;
      if (!::WriteFile(file_.get(), data + done, chunk, &put, nullptr))
        ThrowWriteError(path_, ::GetLastError());
      if (put != chunk) ThrowWriteError(path_, ERROR_DISK_FULL);
      done += put;
    }
  }

  const std::string path_;
  ScopedHandle file_;      // the text, held unshared
  std::string temporary_;  // its name, until it is put in place
};

// The folder that `path` names a file in, with its separator (empty for
// none), and the file's name in it.
std::pair<std::string, std::string> Split(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/:");
  if (separator == std::string::npos) return {std::string(), path};
  return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

}  // namespace

std::shared_ptr<const TextStore> SystemFeedFiles::OpenSource(const std::string& source_path) {
  auto source = std::make_shared<const WindowsSourceFile>(source_path);
  source_ = {source->Id().volume, source->Id().index, true};
  return source;
}

std::unique_ptr<PartFile> SystemFeedFiles::CreatePart(const std::string& part_path) {
  std::optional<FileIdentity> source;
  if (source_.known) source = FileIdentity{static_cast<DWORD>(source_.device), source_.file};
  return std::make_unique<WindowsPartFile>(part_path, source);
}

bool SystemFeedFiles::Exists(const std::string& path) {
  try {
    return ::GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  } catch (...) {
    return false;
  }
}

bool SystemFeedFiles::IsFolder(const std::string& path) {
  try {
    const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  } catch (...) {
    return false;
  }
}

// A temporary file that a running program holds cannot be deleted: only
// those that killed runs left go.
void SystemFeedFiles::RemoveLeftovers(const std::string& stem) {
  try {
    const auto [folder, prefix] = Split(stem);
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(
        SystemPath(folder + prefix + "*" + std::string(kTemporarySuffix)).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> names;
    do {
      std::string name = Utf8FromWide(found.cFileName);
      if (IsTemporaryPartName(name, prefix)) names.push_back(folder + name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    for (const std::string& name : names) ::DeleteFileW(SystemPath(name).c_str());
  } catch (...) {
    // Leftovers stay for another run to remove.
  }
}

}  // namespace qarvel
