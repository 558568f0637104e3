/*
 * MouseEventsStopped is a global flag set while any StopMouseEvent guard lives; it clears only
 * when the last live guard is destroyed, whatever the order of destruction.
 */
#include "core/mouse_guard.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(StopMouseEvent, OnlyTheOutermostGuardClearsTheFlag) {
  // Each test first checks that no guard is left over from elsewhere.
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

// Two dialogs open one above the other; the lower one closes first.
TEST(StopMouseEvent, FormsClosedInAnyOrderStopInputExactlyWhileOneIsOpen) {
  ASSERT_FALSE(MouseEventsStopped);
  auto lower = std::make_unique<StopMouseEvent>();
  auto upper = std::make_unique<StopMouseEvent>();
  lower.reset();
  EXPECT_TRUE(MouseEventsStopped) << "the upper dialog is still open";
  upper.reset();
  EXPECT_FALSE(MouseEventsStopped);
}

}  // namespace
