#pragma once
// Chooses how a report reads its main table: when the selection formula
// fixes the leading fields of one of the table's tags (equal to a value, or a
// date within bounds), only that key range of the tag is read instead of the
// whole table. The selection is still applied to every row read, so a range
// only ever leaves out rows the selection would refuse.
#include <optional>
#include <string>
#include <vector>

#include "platform/report/core/Formula.h"
#include "platform/report/core/FormulaEvaluator.h"
#include "platform/report/core/RowSource.h"

namespace kvo::report {

struct KeyRange {
  std::string tag;
  std::string low;   // the first key read; empty: from the tag's first key
  std::string high;  // keys whose first high.size() bytes are above it end the range
};

// One part of a tag's key expression joined by "+": a field as it stands or
// a date field as DTOS(). Parsing stops at the first part of another shape.
struct KeyPart {
  std::string field;
  bool isDate = false;
};
std::vector<KeyPart> keyParts(const std::string& expression);

// The range for the main table (table 0), or none when no tag serves the
// selection. Values of the selection that name no field are computed once.
std::optional<KeyRange> planMainScan(const Node* selection, const std::vector<TagInfo>& tags, const TableData& main,
                                     const FormulaEvaluator& eval, const std::vector<NamedFormula>& formulas,
                                     int32_t printDate);

// The tag whose whole key is the one field, for reading linked rows by key.
std::optional<std::string> tagOfField(const std::vector<TagInfo>& tags, const std::string& field);
// The tag whose whole key is the fields joined by "+", in their order.
std::optional<std::string> tagOfFields(const std::vector<TagInfo>& tags, const std::vector<std::string>& fields);

}  // namespace kvo::report
