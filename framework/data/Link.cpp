/*
 * Compares the whole type code, so numeric combined with scrambled is no number.
 */
#include "framework/data/Link.h"

bool Link::isNumber() const {
  const std::uint32_t type = typeCode();
  return type == linkDate || type == linkLogical || type == linkNumeric;
}
