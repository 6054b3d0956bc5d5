#pragma once

// Result of a view write's checks (16-bit in stored form).
enum VueCode : int {
  vcOk = 0,
  vcRequired = 1,
  vcUnique = 2,
  vcRelated = 3,
  vcInvalid = 4,
  vcFocusOnly = 5,
};
