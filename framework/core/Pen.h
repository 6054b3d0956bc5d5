#pragma once

#include <windows.h>

#include "framework/core/Object.h"

// A system pen owned by one object (not shared).
class KVO_API Pen : public Object {
 public:
  Pen() = default;
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  // Puts the stock black pen into the current paint context first.
  ~Pen() override;

  // Creates the pen, selects it into the current paint context at once and
  // deletes the old one.
  void set(long colour, int style, int width);

  HPEN hPen = nullptr;
};
