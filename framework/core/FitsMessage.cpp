/*
 * Answers the class test for registered messages with ctFitsMessage alone.
 */
#include "framework/core/FitsMessage.h"

int FitsMessage::isA(ClassType t) { return t == ctFitsMessage ? 1 : 0; }
