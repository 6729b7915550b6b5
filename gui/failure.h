// Failures raised by the class library itself. Like the program's other
// failures they carry the text that the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace qarvel {

/// Common base of the class library's failures.
class EGuiFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  /// The failure's class name, such as "EJPEG".
  virtual const char* KindName() const = 0;
};

/// A JPEG picture cannot be read or decoded: "JPEG error #<code>", with the
/// decoder's message code.
class EJPEG : public EGuiFailure {
 public:
  explicit EJPEG(int code);
  int Code() const { return code_; }
  const char* KindName() const override { return "EJPEG"; }

 private:
  int code_;
};

/// Stored data (a picture field, an icon file) ends early or is malformed.
class EReadError : public EGuiFailure {
 public:
  EReadError() : EGuiFailure("Stream read error") {}
  const char* KindName() const override { return "EReadError"; }
};

/// The platform's window system cannot be used (for example no display).
class EDisplayError : public EGuiFailure {
 public:
  using EGuiFailure::EGuiFailure;
  const char* KindName() const override { return "EDisplayError"; }
};

}  // namespace qarvel
