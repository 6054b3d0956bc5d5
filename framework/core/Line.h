#pragma once

#include "framework/core/Object.h"
#include "framework/core/Point.h"

class Rect;

// A line from one point to another, in window coordinates.
class KVO_API Line : public Object {
 public:
  Line() = default;
  Line(const Point& from, const Point& to) : from(from), to(to) {}

  // Move both points by r's origin.
  Line& plus(const Rect& r);
  Line& minus(const Rect& r);

  Point from;
  Point to;
};
