#pragma once

#include "framework/core/Record.h"

// Where a written or deleted claim or payment is handed so that the
// accounts follow it: the payment applier of the program's frame. Each
// change is the record as it was and as it is now (blank for none).
class AccountChanges {
 public:
  virtual ~AccountChanges() = default;
  virtual void queueClaimChange(Record& before, Record& after) = 0;
  virtual void queuePaymentChange(Record& before, Record& after) = 0;
};
