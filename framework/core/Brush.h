#pragma once

#include <windows.h>

#include "framework/core/OcfRep.h"

// Body of a Brush: the system brush, 0 when none.
class KVO_API BrushRep : public Rep {
 public:
  BrushRep() = default;
  BrushRep(const BrushRep&) = delete;
  BrushRep& operator=(const BrushRep&) = delete;
  // Puts the stock black brush into the current paint context first, so it
  // never holds a deleted brush.
  ~BrushRep() override;

  HBRUSH hBrush = nullptr;
};

// A system brush shared by value.
class KVO_API Brush : public OcfRep {
 public:
  Brush() = default;
  // Style 0 solid, 3 pattern (hatch carries the pattern bitmap's handle),
  // the hatched styles with their hatch code.
  Brush(long colour, int style, int hatch);
  Brush(const Brush& other) = default;
  Brush& operator=(const Brush& other) = default;
  ~Brush() override = default;

  void makeRep() override;

  // Replaces the brush; the new one goes into the current paint context at
  // once, the old one is deleted afterwards.
  void set(long colour, int style, LONG_PTR hatch);
  HBRUSH handle() const;
};
