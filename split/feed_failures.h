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

/// A part file took fewer bytes than its text holds.
class EWriteError : public EFileError {
 public:
  EWriteError() : EFileError("Stream write error") {}
  const char* KindName() const override { return "EWriteError"; }
};

/// `description` without its trailing bytes below 0x21 and ".".
std::string TrimSystemDescription(std::string_view description);

/// "Cannot open file "<full_path>". <description, trimmed>"
EFOpenError MakeOpenError(std::string_view full_path, std::string_view description);
/// "Cannot create file "<full_path>". <description, trimmed>"
EFCreateError MakeCreateError(std::string_view full_path, std::string_view description);

}  // namespace qarvel
