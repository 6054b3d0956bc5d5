/*
 * Describes a list grid's columns as Field objects in the caller's array, the marker first and
 * then the spec in its order.
 */
#include "app/documents/GridColumns.h"

#include <windows.h>

#include "framework/core/Array.h"
#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"

void addGridColumns(Array& columns, int markerField, std::initializer_list<GridColumn> spec, bool regionIsField) {
  addGridColumns(columns, markerField, std::vector<GridColumn>(spec), regionIsField);
}

void addGridColumns(Array& columns, int markerField, const std::vector<GridColumn>& spec, bool regionIsField) {
  CallBack none;
  Attr marker(nullptr, Rect(0, 0, 25, 19), String());
  columns.insert(new Field(marker, none, static_cast<long>(Table::kKindDecorate), markerField, ClassType(0), 0));
  for (const GridColumn& c : spec) {
    Attr column(nullptr, Rect(0, 0, c.width, 19), String(c.caption), 0, c.isRight ? ES_RIGHT : 0);
    // With regionIsField a column on field 7 gets region 7; without it the column gets region 0,
    // as the marker does.
    columns.insert(new Field(column, none, c.style, c.field, ClassType(0), regionIsField ? c.field : 0));
  }
}
