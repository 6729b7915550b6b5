// The mapped source on Windows.
//
// The source is opened for reading with read sharing only and stays open as
// long as it is mapped: nobody can write it meanwhile, and a part file that is
// the source under another name (a hard link) cannot be created. The bytes are
// a view of a file mapping made on that handle. Should a page of the view
// fail to come in (EXCEPTION_IN_PAGE_ERROR: a network drive gone, a device
// error), a vectored handler puts zero pages in the view's place, notes the
// fault and lets the reading go on; the fault is reported as a failure before
// anything made from those bytes is written.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "split/guarded_views.h"
#include "split/mapped_source.h"
#include "split/win32_files.h"

namespace qarvel {

namespace {

// A page of a view that could not be read in. Windows says so with an in-page
// error; Wine, whose views are Unix mappings, with a read access violation
// (the Unix side saw SIGBUS). Nothing of ours ever writes to a view, so a
// failed read inside one of them can only be the file's failure.
bool IsFailedPageIn(const EXCEPTION_RECORD& record) {
  if (record.NumberParameters < 2) return false;
  return record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR ||
         (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION &&
          record.ExceptionInformation[0] == 0);
}

// Whether the page at `address` is readable memory now.
bool IsCommitted(const void* address) {
  MEMORY_BASIC_INFORMATION region;
  return ::VirtualQuery(address, &region, sizeof region) == sizeof region &&
         region.State == MEM_COMMIT;
}

// Two threads read a view (the run's scanner and its packer), and both may
// fault on it at once; one mends the view while the other waits, and the
// other's read, made again, finds the zeros. Between the unmapping and the
// zero pages a read of the view faults too: it waits here the same way.
std::atomic_flag mending = ATOMIC_FLAG_INIT;

LONG Mend(GuardedView& view, const EXCEPTION_RECORD& record) {
  if (view.Faulted()) {
    const void* address = reinterpret_cast<void*>(record.ExceptionInformation[1]);
    return IsCommitted(address) ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH;
  }
  char* const begin = view.Begin();
  if (!::UnmapViewOfFile(begin)) return EXCEPTION_CONTINUE_SEARCH;
  // Zero pages at the very same addresses: every later read finds zeros.
  if (::VirtualAlloc(begin, view.Length(), MEM_RESERVE | MEM_COMMIT, PAGE_READONLY) != begin)
    return EXCEPTION_CONTINUE_SEARCH;
  view.MarkFaulted(record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR && record.NumberParameters >= 3
                       ? static_cast<std::uint32_t>(record.ExceptionInformation[2])
                       : 0);
  return EXCEPTION_CONTINUE_EXECUTION;
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  if (!IsFailedPageIn(record)) return EXCEPTION_CONTINUE_SEARCH;
  GuardedView* view = FindGuardedView(reinterpret_cast<void*>(record.ExceptionInformation[1]));
  if (view == nullptr) return EXCEPTION_CONTINUE_SEARCH;
  while (mending.test_and_set(std::memory_order_acquire)) ::SwitchToThread();
  const LONG result = Mend(*view, record);
  mending.clear(std::memory_order_release);
  return result;
}

void InstallExceptionHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] { ::AddVectoredExceptionHandler(1, OnException); });
}

// The Win32 error for the status of a failed page-in; a read fault when the
// status has none.
DWORD ErrorOfStatus(DWORD status) {
  using Convert = ULONG(WINAPI*)(LONG);
  static const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "RtlNtStatusToDosError")));
  const DWORD error = convert && status != 0 ? convert(static_cast<LONG>(status)) : 0;
  return error == 0 || error == ERROR_MR_MID_NOT_FOUND ? ERROR_READ_FAULT : error;
}

class MappedSource final : public TextStore {
 public:
  MappedSource(win32::ScopedHandle file, win32::ScopedHandle mapping, std::string path, char* data,
               std::size_t size)
      : file_(std::move(file)),
        mapping_(std::move(mapping)),
        path_(std::move(path)),
        data_(data),
        size_(size),
        guard_(data, size) {
    if (data_ != nullptr) InstallExceptionHandler();
  }
  MappedSource(const MappedSource&) = delete;
  MappedSource& operator=(const MappedSource&) = delete;
  ~MappedSource() override {
    const bool zeroed = guard_.Faulted();
    guard_.Release();  // out of the handler's table before the pages go
    if (zeroed) {
      ::VirtualFree(data_, 0, MEM_RELEASE);
    } else if (data_) {
      ::UnmapViewOfFile(data_);
    }
  }

  std::string_view Bytes() const override { return {data_, size_}; }

  void CheckIntact(bool changed) const override {
    if (guard_.Faulted()) win32::ThrowOpenError(path_, ErrorOfStatus(guard_.FaultCode()));
    if (changed) win32::ThrowOpenError(path_, ERROR_READ_FAULT);
  }

 private:
  win32::ScopedHandle file_;  // open, with its sharing, as long as the view lives
  win32::ScopedHandle mapping_;
  const std::string path_;
  char* const data_;
  const std::size_t size_;
  ViewGuard guard_;
};

}  // namespace

std::shared_ptr<const TextStore> MapSource(const std::string& source_path) {
  win32::ScopedHandle file(::CreateFileA(source_path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) win32::ThrowOpenError(source_path, ::GetLastError());
  // Devices and pipes have no size and could block or never end.
  if (::GetFileType(file.get()) != FILE_TYPE_DISK)
    win32::ThrowOpenError(source_path, ERROR_INVALID_PARAMETER);
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file.get(), &size)) win32::ThrowOpenError(source_path, ::GetLastError());

  // An empty file cannot be mapped, and needs no mapping.
  const bool empty = size.QuadPart == 0;
  win32::ScopedHandle mapping(
      empty ? nullptr : ::CreateFileMappingA(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr),
      nullptr);
  if (!empty && !mapping.valid()) win32::ThrowOpenError(source_path, ::GetLastError());
  char* data = nullptr;
  if (!empty) {
    data = static_cast<char*>(::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    if (data == nullptr) win32::ThrowOpenError(source_path, ::GetLastError());
  }
  try {
    return std::make_shared<const MappedSource>(std::move(file), std::move(mapping), source_path,
                                                data, static_cast<std::size_t>(size.QuadPart));
  } catch (...) {
    if (data) ::UnmapViewOfFile(data);
    throw;
  }
}

}  // namespace qarvel
