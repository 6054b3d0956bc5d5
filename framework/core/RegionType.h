#pragma once

// Region of its parent View that a child window occupies in the layout.
enum RegionType : int {
  rtNone = 0,
  rtBottom = 1,
  rtClient = 2,
  rtLeft = 3,
  rtTop = 4,
  rtRight = 5,
};
