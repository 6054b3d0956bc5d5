#pragma once

#include <initializer_list>

class List;

// The links of a view written as a table of rows, and the bits of a link's
// flags that tie its field to one of the view's tables or node groups.
namespace linkrows {

// The field is read from the view's table t (the first is 0).
constexpr long relate(int t) { return static_cast<long>(0x00800000UL >> t); }
// The field belongs to node group g (the first is 0).
constexpr long node(int g) { return static_cast<long>(0x10000000UL >> g); }

// One link: the record field, its flags, the column of the view's table
// and the extra word (the field it copies, the node's key part).
struct Row {
  int field;
  long flags;
  int column;
  int table;
  int extra = 0;
};

// Appends a link for each row, in order.
void add(List& links, std::initializer_list<Row> rows);

}  // namespace linkrows
