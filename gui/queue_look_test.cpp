#include "gui/queue_look.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qarvel {
namespace {

class QueueLookTest : public ::testing::Test {
 protected:
  void Steps(int count) {
    for (int i = 0; i < count; ++i) look.Step();
  }

  std::int64_t now = 0;
  int readings = 0;
  int looks = 0;
  TQueueLook look{[this] { ++looks; },
                  [this] {
                    ++readings;
                    return now;
                  }};
};

TEST_F(QueueLookTest, ReadsTheClockOncePerStretchOfStepsAndLooksOncePerInterval) {
  Steps(TQueueLook::kStepsPerReading - 1);
  EXPECT_EQ(readings, 0);
  EXPECT_EQ(looks, 0);
  look.Step();  // the first reading looks at once
  EXPECT_EQ(readings, 1);
  EXPECT_EQ(looks, 1);

  now += TQueueLook::kIntervalMs - 1;
  Steps(TQueueLook::kStepsPerReading);
  EXPECT_EQ(readings, 2);
  EXPECT_EQ(looks, 1);

  now += 1;
  Steps(TQueueLook::kStepsPerReading - 1);
  EXPECT_EQ(looks, 1);
  look.Step();
  EXPECT_EQ(readings, 3);
  EXPECT_EQ(looks, 2);

  // After a long step (a part file written slowly) the next reading looks.
  now += 3000;
  Steps(TQueueLook::kStepsPerReading);
  EXPECT_EQ(looks, 3);
}

}  // namespace
}  // namespace qarvel
