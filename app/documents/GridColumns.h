#pragma once

#include <initializer_list>
#include <vector>

class Array;

// One column of a document's list grid: its title, the record field it
// shows, its width, its field style, and whether its text is right-aligned.
struct GridColumn {
  const char* caption;
  int field;
  int width;
  long style;
  bool isRight = false;
};

// A list grid's fields: the row marker first (on the record field given),
// then each column. With `regionIsField` a column's region number is its
// record field, which the grid's title buttons take as the index to order by.
void addGridColumns(Array& columns, int markerField, std::initializer_list<GridColumn> spec, bool regionIsField = true);
// The same for columns gathered at run time.
void addGridColumns(Array& columns, int markerField, const std::vector<GridColumn>& spec, bool regionIsField = true);
