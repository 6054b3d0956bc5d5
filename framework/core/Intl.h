#pragma once

#include "framework/core/Api.h"
#include "framework/core/String.h"

// The workstation's international settings (WIN.INI section "INTL": IDATE,
// SDATE, ITIME, STIME), read through one place. Tests set the values here;
// setting or clearing makes Date and Time read them again on next use.
class KVO_API Intl {
 public:
  // The text of key; empty when the key is missing.
  static String value(const char* key);
  // Overrides key (null value: as if missing), until clear().
  static void set(const char* key, const char* value);
  // Drops every override: the system's settings count again.
  static void clear();
};
