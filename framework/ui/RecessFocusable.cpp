/*
 * Changes only the type answer of its base; ctRecess is not accepted.
 */
#include "framework/ui/RecessFocusable.h"

RecessFocusable::RecessFocusable(Attr& attr, CallBack& callBack) : Recess(attr, callBack) {}

int RecessFocusable::isA(ClassType t) { return t == ctRecessFocusable || t == ctBox ? 1 : 0; }
