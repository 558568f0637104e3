#include "core/mouse_guard.h"

#include <gtest/gtest.h>

namespace {

TEST(StopMouseEvent, OnlyTheOutermostGuardClearsTheFlag) {
  ASSERT_FALSE(MouseEventsStopped);
  {
    StopMouseEvent outer;
    EXPECT_TRUE(MouseEventsStopped);
    {
      StopMouseEvent inner;
      EXPECT_TRUE(MouseEventsStopped);
    }
    EXPECT_TRUE(MouseEventsStopped);
  }
  EXPECT_FALSE(MouseEventsStopped);
}

}  // namespace
