/*
 * Owns a zero-filled buffer one byte longer than asked, which leaves room for the closing NUL;
 * pText stays null if the allocation fails.
 */
#include "framework/core/StringRep.h"

#include <cstring>

StringRep::StringRep(unsigned size) {
  pText = static_cast<char*>(Object::operator new(static_cast<std::size_t>(size) + 1));
  if (!pText) return;
  std::memset(pText, 0, static_cast<std::size_t>(size) + 1);
  this->size = size;
}

StringRep::~StringRep() { Object::operator delete(pText); }
