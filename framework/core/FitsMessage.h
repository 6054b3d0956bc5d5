#pragma once

#include <windows.h>

#include "framework/core/Object.h"

// One named message registered through Qel::registerFitsMessage.
class KVO_API FitsMessage : public Object {
 public:
  explicit FitsMessage(UINT number) : number(number) {}
  int isA(ClassType t) override;

  UINT number;
};
