#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/core/Api.h"

// The dial-parameters record of the remote-access client, in the layout the
// central server's accounts were set up for: the user name, password and
// domain keep their short fields. Filled anew for each attempt and wiped as
// soon as the service has taken it, since it holds the password.
struct KVO_API RasDialParams {
  std::uint32_t size = 256;
  char entryName[21] = {};
  char phoneNumber[129] = {};
  char callbackNumber[49] = {};
  char userName[21] = {};
  char password[15] = {};
  char domain[16] = {};

  // Zero bytes throughout (the size field too), in a way the compiler keeps.
  void wipe();
  // Cleared, then filled; answers 1 when a text had to be cut to its field.
  int fill(const char* entry, const char* user, const char* pass, const char* domainName);
};

static_assert(sizeof(RasDialParams) == 256, "the dial-parameters record is 256 bytes");
