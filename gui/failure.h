// Failures raised by the class library itself. Like the program's other
// failures they carry the text that the user is shown.
#pragma once

#include <string>

#include "base/failure.h"

namespace qarvel {

/// A JPEG picture cannot be read or decoded: "JPEG error #<code>", with the
/// decoder's message code.
class EJPEG : public EFailure {
 public:
  explicit EJPEG(int code);
  int Code() const { return code_; }
  const char* KindName() const override { return "EJPEG"; }

 private:
  int code_;
};

/// Stored data (a picture field, an icon file) ends early or is malformed.
class EReadError : public EFailure {
 public:
  EReadError() : EFailure("Stream read error") {}
  const char* KindName() const override { return "EReadError"; }
};

/// The platform's window system cannot be used (for example no display).
class EDisplayError : public EFailure {
 public:
  using EFailure::EFailure;
  const char* KindName() const override { return "EDisplayError"; }
};

}  // namespace qarvel
