// The failures of the feed file operations. Each carries the text that the
// user is shown.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qarvel {

/// Common base of the file failures.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  /// The failure's class name, such as "EFOpenError".
  virtual const char* KindName() const = 0;
};

/// The source cannot be opened.
class EFOpenError : public EFileError {
 public:
  using EFileError::EFileError;
  const char* KindName() const override { return "EFOpenError"; }
};

/// A part file cannot be created or replaced.
class EFCreateError : public EFileError {
 public:
  using EFileError::EFileError;
  const char* KindName() const override { return "EFCreateError"; }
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

/// `description` without its trailing bytes below 0x21 and ".".
std::string TrimSystemDescription(std::string_view description);

/// "Cannot open file "<full_path>". <description, trimmed>"
EFOpenError MakeOpenError(std::string_view full_path, std::string_view description);
/// "Cannot create file "<full_path>". <description, trimmed>"
EFCreateError MakeCreateError(std::string_view full_path, std::string_view description);

}  // namespace qarvel
