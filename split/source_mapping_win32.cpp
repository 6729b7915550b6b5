// The mapped source on Windows.
//
// The source is opened for reading with read sharing only and stays open as
// long as it is mapped: nobody can write it meanwhile, and a part file that is
// the source under another name (a hard link) cannot be created. The bytes are
// a view of a file mapping made on that handle. Should a page of the view
// fail to come in (EXCEPTION_IN_PAGE_ERROR: a network drive gone, a device
// error), on whichever thread, a vectored handler puts zero pages in the
// view's place, notes the fault and lets the reading go on.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "split/feed_failures.h"
#include "split/guarded_views.h"
#include "split/source_mapping.h"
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

// The Win32 error for the status of a failed page-in; a read fault when the
// status has none.
DWORD ErrorOfStatus(DWORD status) {
  using Convert = ULONG(WINAPI*)(LONG);
  static const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "RtlNtStatusToDosError")));
  const DWORD error = convert && status != 0 ? convert(static_cast<LONG>(status)) : 0;
  return error == 0 || error == ERROR_MR_MID_NOT_FOUND ? ERROR_READ_FAULT : error;
}

}  // namespace

void InstallViewFaultHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] { ::AddVectoredExceptionHandler(1, OnException); });
}

struct SourceMapping::Native {
  win32::ScopedHandle file;  // open, with its sharing, as long as the view lives
  win32::ScopedHandle mapping;
};

SourceMapping::SourceMapping(const std::string& path)
    : path_(path), native_(std::make_unique<Native>()) {
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) win32::ThrowOpenError(path, ::GetLastError());
  native_->file = win32::ScopedHandle(file);
  // Devices and pipes have no size and could block or never end.
  if (::GetFileType(file) != FILE_TYPE_DISK)
    win32::ThrowOpenError(path, ERROR_INVALID_PARAMETER, SourceFailure::kNotRegularFile);
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file, &size)) win32::ThrowOpenError(path, ::GetLastError());
  // An empty file cannot be mapped, and needs no mapping.
  if (size.QuadPart == 0) return;

  HANDLE mapping = ::CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) win32::ThrowOpenError(path, ::GetLastError());
  native_->mapping = win32::ScopedHandle(mapping);
  data_ = static_cast<char*>(::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  if (data_ == nullptr) win32::ThrowOpenError(path, ::GetLastError());
  size_ = static_cast<std::size_t>(size.QuadPart);
}

SourceMapping::~SourceMapping() { Unmap(false); }

FileStamp SourceMapping::Stamp() const {
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(native_->file.get(), &information))
    return {~std::uint64_t{0}, -1};
  return {
      (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow,
      static_cast<std::int64_t>((std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                                information.ftLastWriteTime.dwLowDateTime)};
}

void SourceMapping::Unmap(bool zeroed) {
  if (data_ == nullptr) return;
  if (zeroed) {
    ::VirtualFree(data_, 0, MEM_RELEASE);
  } else {
    ::UnmapViewOfFile(data_);
  }
  data_ = nullptr;
  size_ = 0;
}

void SourceMapping::ThrowUnreadable(std::uint32_t fault_code) const {
  win32::ThrowOpenError(path_, ErrorOfStatus(fault_code), SourceFailure::kUnreadable);
}

void SourceMapping::ThrowChanged() const {
  win32::ThrowOpenError(path_, ERROR_READ_FAULT, SourceFailure::kChanged);
}

}  // namespace qarvel
