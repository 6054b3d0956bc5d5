#pragma once

#include <string>
#include <vector>

#include "platform/xbase/FieldInfo.h"
#include "platform/xbase/KeyExpression.h"

// The one translation of the engine's key expressions into the server's:
// from the tree the engine's own parser compiled, an SQL expression over
// the server's columns whose value orders the rows exactly as the engine's
// tag does. Character keys come out as the key bytes (padded or cut to the
// key length) compared byte-wise; numeric and date keys as numbers, whose
// order is the order of the engine's eight sortable bytes.
namespace xclient {

// False when the expression uses what the server form has no translation
// for (comparisons, DELETED(), VAL()).
bool sqlKeyOf(const xbase::KeyExpression& key, const std::vector<xbase::FieldInfo>& fields, int keyLength,
              std::string& out);

}  // namespace xclient
