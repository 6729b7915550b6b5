/*
 * Checks the kind names given for the program's own failures, library exceptions and a thrown int,
 * and the report's pattern with the test program's module name.
 */
#include "app/startup_failure.h"

#include <gtest/gtest.h>

#include <new>
#include <regex>
#include <stdexcept>

#include "app/module.h"
#include "app/test_module.h"
#include "gui/failure.h"
#include "split/feed_failures.h"

namespace qarvel {
namespace {

template <class E>
std::exception_ptr Raised(E failure) {
  return std::make_exception_ptr(std::move(failure));
}

TEST(StartupFailureTest, KindNames) {
  EXPECT_EQ(FailureKindName(Raised(MakeOpenError("/x", "No such file"))), "EFOpenError");
  EXPECT_EQ(FailureKindName(Raised(EWriteError())), "EWriteError");
  EXPECT_EQ(FailureKindName(Raised(EJPEG(42))), "EJPEG");
  EXPECT_EQ(FailureKindName(Raised(std::runtime_error("x"))), "std::runtime_error");
  EXPECT_EQ(FailureKindName(Raised(std::bad_alloc())), "std::bad_alloc");
  // An int is no exception class at all, so the catch-all gives the generic "Exception".
  EXPECT_EQ(FailureKindName(Raised(7)), "Exception");
}

TEST(StartupFailureTest, ReportNamesKindModulePlaceAndText) {
  const std::string report = StartupFailureReport(Raised(EJPEG(42)), nullptr);
  EXPECT_EQ(report.rfind("Exception EJPEG in module " + std::string(kTestModule) + " at ", 0), 0u)
      << report;
  // The place digits are matched loosely, as any eight upper-case hex digits; the module name may
  // carry ".exe".
  EXPECT_TRUE(std::regex_match(
      report, std::regex("Exception EJPEG in module qarvel_app_tests(\\.exe)? at [0-9A-F]{8}\\.\r\n"
                         "JPEG error #42\\.\r\n")))
      << report;
}

TEST(StartupFailureTest, ThePlaceIsAnOffsetInTheModule) {
  const void* code = reinterpret_cast<const void*>(&ModuleFileName);
  // A function found inside a loaded module lies above that module's base, so its offset is below
  // its address.
  EXPECT_LT(ModuleOffset(code), reinterpret_cast<std::uintptr_t>(code));
}

}  // namespace
}  // namespace qarvel
