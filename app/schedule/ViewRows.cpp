/*
 * Trims text and steps through a view, turning goOffSet's zero move into a blank record.
 */
#include "app/schedule/ViewRows.h"

namespace viewrows {

String trimmed(const String& s) {
  String t(s);
  t.trim();
  return t;
}

Record nextRow(Vue& view, Record& row, int step) {
  int moved = step;
  Record next = view.goOffSet(row, moved, 0);
  return moved == 0 ? Record() : next;
}

}  // namespace viewrows
