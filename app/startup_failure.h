// What the start-up failure report says about a failure.
#pragma once

#include <cstdint>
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

/// The file name, without folder, of the program's executable.
std::string ModuleFileName();
/// `code`'s offset in the module that holds it.
std::uint64_t ModuleOffset(const void* code);

}  // namespace qarvel
