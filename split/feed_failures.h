// The failures of the feed file operations. Each carries the text that the
// user is shown.
#pragma once

#include <string>
#include <string_view>

#include "base/failure.h"

namespace qarvel {

/// The file failures: the ones a splitting run raises.
class EFileError : public EFailure {
 public:
  using EFailure::EFailure;
};

/// Why the source could not be read, where the failure arose; the text
/// stays the system's, a front end may say more.
enum class SourceFailure {
  kCannotOpen,      ///< the open itself failed (missing, no access, held, a folder)
  kNotRegularFile,  ///< a device, FIFO or socket, which could block or never end
  kUnreadable,      ///< a read of the source failed (a device error, a drive gone)
  kChanged,         ///< another program changed the source during the run
};

/// Why a part file could not be made, where the system's words alone may
/// not say it.
enum class PartFailure {
  kCannotCreate,  ///< as the system's description says
  kHeld,          ///< another program holds the file that has the name
  kIsTheSource,   ///< the name leads to the source itself (a link to it)
};

/// The source cannot be opened, or could not be read whole.
class EFOpenError : public EFileError {
 public:
  explicit EFOpenError(const std::string& text, SourceFailure cause = SourceFailure::kCannotOpen)
      : EFileError(text), cause_(cause) {}
  const char* KindName() const override { return "EFOpenError"; }
  SourceFailure Cause() const { return cause_; }

 private:
  SourceFailure cause_;
};

/// A part file cannot be created or replaced.
class EFCreateError : public EFileError {
 public:
  explicit EFCreateError(const std::string& text, PartFailure cause = PartFailure::kCannotCreate)
      : EFileError(text), cause_(cause) {}
  const char* KindName() const override { return "EFCreateError"; }
  PartFailure Cause() const { return cause_; }

 private:
  PartFailure cause_;
};

/// A part file took fewer bytes than its text holds. Its text is always
/// "Stream write error"; the file and the system's reason travel beside it,
/// for a front end that names them.
class EWriteError : public EFileError {
 public:
  /// `full_path`: the part file's full path; `reason`: the system's
  /// description of why the write fell short (trimmed as the other texts are).
  explicit EWriteError(std::string full_path = {}, std::string_view reason = {});
  const char* KindName() const override { return "EWriteError"; }
  const std::string& FullPath() const { return full_path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string full_path_;
  std::string reason_;
};

/// "Cannot open file "<full_path>". <description>", the description without
/// its trailing blanks and dots (WithoutTrailingBlanksAndDots).
EFOpenError MakeOpenError(std::string_view full_path, std::string_view description,
                          SourceFailure cause = SourceFailure::kCannotOpen);
/// "Cannot read file "<full_path>". <description>": a read of the source
/// that failed after its open (SourceFailure::kUnreadable).
EFOpenError MakeReadError(std::string_view full_path, std::string_view description);
/// The source changed under the run (SourceFailure::kChanged): "Cannot read
/// file "<full_path>". It was changed by another program during the run".
EFOpenError MakeChangedError(std::string_view full_path);
/// "Cannot create file "<full_path>". <description>", trimmed the same way.
EFCreateError MakeCreateError(std::string_view full_path, std::string_view description,
                              PartFailure cause = PartFailure::kCannotCreate);

}  // namespace qarvel
