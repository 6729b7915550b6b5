// What the start-up failure report says about a failure.
#pragma once

#include <exception>
#include <string>

namespace qarvel {

/// The failure's kind: the program's own failures give their class name
/// (EFOpenError, EJPEG, ...), other exceptions their demangled type name.
std::string FailureKindName(std::exception_ptr failure);
/// The failure's text ("" for an exception of no known kind).
std::string FailureMessage(std::exception_ptr failure);

/// The report's text for `failure`, which arose in the code at `place`.
std::string StartupFailureReport(std::exception_ptr failure, const void* place);

}  // namespace qarvel
