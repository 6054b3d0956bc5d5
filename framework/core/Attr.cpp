/*
 * Holds only the destructor of Attr, defaulted outside the class.
 */
#include "framework/core/Attr.h"

Attr::~Attr() = default;
