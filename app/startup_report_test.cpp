/*
 * Pins the report's exact bytes: the CRLF line ends, the added full stop and the 8-digit place.
 */
#include "app/startup_report.h"

#include <gtest/gtest.h>

namespace qarvel {
namespace {

TEST(StartupReportTest, FollowsThePattern) {
  // 0x4A2B3C is padded with zeros to 004A2B3C.
  EXPECT_EQ(StartupReportText("EFOpenError", "qarvel", 0x4A2B3C, "Cannot open file \"x\""),
            "Exception EFOpenError in module qarvel at 004A2B3C.\r\nCannot open file \"x\".\r\n");
}

TEST(StartupReportTest, StopOnlyWhenTheTextLacksOne) {
  EXPECT_EQ(StartupReportText("EJPEG", "qarvel", 0, "Ends."),
            "Exception EJPEG in module qarvel at 00000000.\r\nEnds.\r\n");
  // Empty text gets no stop, leaving an empty second line.
  EXPECT_EQ(StartupReportText("E", "m", 0xFFFFFFFF, ""),
            "Exception E in module m at FFFFFFFF.\r\n\r\n");
  // Unlike the failure display's rule, any last byte but "." gets one.
  EXPECT_EQ(StartupReportText("E", "m", 1, "Oops!"),
            "Exception E in module m at 00000001.\r\nOops!.\r\n");
}

TEST(StartupReportTest, PlaceKeepsItsLow32Bits) {
  // A place above 32 bits keeps only its low half.
  EXPECT_EQ(StartupReportText("E", "m", 0x7F00DEADBEEFull, "t."),
            "Exception E in module m at DEADBEEF.\r\nt.\r\n");
}

}  // namespace
}  // namespace qarvel
