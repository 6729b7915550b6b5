/*
 * Turns a caught start-up failure into the report's text: its kind and message are read by
 * rethrowing the stored exception, and the place becomes an offset inside the executable's module.
 */
#include "app/startup_failure.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/module.h"
#include "app/startup_report.h"
#include "base/failure.h"

namespace qarvel {

namespace {

std::string Demangled(const char* name) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, freed here with std::free; on any nonzero status the
  // raw type name is kept.
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

}  // namespace

std::string FailureKindName(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EFailure& ours) {
    return ours.KindName();
  } catch (const std::exception& other) {
    return Demangled(typeid(other).name());
  } catch (...) {
    return "Exception";
  }
}

std::string FailureMessage(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& known) {
    return known.what();
  } catch (...) {
    return "";
  }
}

std::string StartupFailureReport(std::exception_ptr failure, const void* place) {
  return StartupReportText(FailureKindName(failure), ModuleFileName(), ModuleOffset(place),
                           FailureMessage(failure));
}

}  // namespace qarvel
