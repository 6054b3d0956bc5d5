#pragma once

#include "framework/core/String.h"

// The day access code: a code of at most nine digits that opens the
// supervisor's questions and the support functions for one day. It is the
// HMAC-SHA256 of the date keyed by the installation's own random secret
// (kept in the site settings), so it is the same on every workstation of
// the practice on one day and cannot be worked out from the program alone.
class DayAccessCode {
 public:
  // The code of a day, empty without a secret (then no code is accepted).
  static String forDay(const String& secret, int year, int month, int day);
  // Today's code by the framework clock.
  static String today(const String& secret);
  // The secret of the data directory's SETUP row (table path given).
  static String readSecret(const String& setupTablePath);

  static constexpr unsigned kDigits = 9;
};
