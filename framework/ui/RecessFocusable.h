#pragma once

#include "framework/ui/Recess.h"

// A Recess that the mouse hit test enters, so that it and its children get
// mouse input, although it never takes the focus itself.
class KVO_API RecessFocusable : public Recess {
 public:
  RecessFocusable(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
};
