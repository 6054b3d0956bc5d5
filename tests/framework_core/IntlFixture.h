#pragma once

#include <gtest/gtest.h>

#include "framework/core/Clock.h"
#include "framework/core/Intl.h"

// Tests never see the machine's settings or clock: each starts with the
// international settings it names and a fixed clock, and leaves neither.
class IntlFixture : public ::testing::Test {
 protected:
  void SetUp() override { Clock::set(2001, 9, 7, 10, 30, 0); }
  void TearDown() override {
    Intl::clear();
    Clock::useSystem();
  }
  static void dates(const char* iDate, const char* sDate) {
    Intl::set("iDate", iDate);
    Intl::set("sDate", sDate);
  }
  static void times(const char* iTime, const char* sTime) {
    Intl::set("iTime", iTime);
    Intl::set("sTime", sTime);
  }
};
