/*
 * Passes the Rect to each end point in turn and returns the line itself, so calls can be chained.
 */
#include "framework/core/Line.h"

#include "framework/core/Rect.h"

Line& Line::plus(const Rect& r) {
  from.plus(r);
  to.plus(r);
  return *this;
}

Line& Line::minus(const Rect& r) {
  from.minus(r);
  to.minus(r);
  return *this;
}
