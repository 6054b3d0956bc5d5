/*
 * Answers 1 for ctLong alone, so asking a Long for ctObject gives 0.
 */
#include "framework/core/Long.h"

int Long::isA(ClassType t) { return t == ctLong ? 1 : 0; }
