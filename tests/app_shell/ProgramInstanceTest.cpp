#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/shell/ProgramInstance.h"

// The name is taken as long as the first copy holds it, and free again
// once it ended.
TEST(ProgramInstance, OnlyTheFirstHolderOfTheNameIsTheOnlyCopy) {
  const std::string name = "KVO-instance-test-" + std::to_string(GetCurrentProcessId());
  {
    ProgramInstance first(name.c_str());
    EXPECT_EQ(first.isOnlyCopy(), 1);
    ProgramInstance second(name.c_str());
    EXPECT_EQ(second.isOnlyCopy(), 0);
  }
  ProgramInstance again(name.c_str());
  EXPECT_EQ(again.isOnlyCopy(), 1);
}
