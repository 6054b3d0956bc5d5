/*
 * Turns a table of rows into Link objects, inserted in the caller's list in row order.
 */
#include "app/documents/LinkRows.h"

#include "framework/core/List.h"
#include "framework/data/Link.h"

namespace linkrows {

void add(List& links, std::initializer_list<Row> rows) {
  for (const Row& r : rows) links.insert(new Link(r.field, r.flags, r.column, r.table, r.extra));
}

}  // namespace linkrows
