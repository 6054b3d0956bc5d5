/*
 * Wraps a Vue in small steps for walking, finding, storing and deleting rows. openTable comes
 * first, and setNode follows before the walk when a node column was given. next, removeAndNext and
 * find all signal "no row" with a blank Record, so a loop can simply run until isBlank.
 */
#include "app/admin/SupportViews.h"

#include "app/documents/TableViews.h"
#include "framework/data/Link.h"

namespace supportviews {

namespace {
constexpr long kNode0 = 0x10000000L;
}  // namespace

void openTable(Vue& view, int tableId, std::initializer_list<Column> columns, int index, int nodeColumn) {
  List links(1);
  for (const Column& c : columns) {
    const long node = c.first == nodeColumn ? kNode0 : 0;
    tableviews::addLink(links, c.first, c.second | node, c.first, 0);
  }
  tableviews::openView(view, links, {tableId}, index);
}

void setNode(Vue& view, int nodeColumn, const String& value) {
  Record node;
  node.setString(value, nodeColumn);
  view.setNodeRecord(node);
}

Record next(Vue& view, Record& row) {
  int n = 1;
  // n carries the wanted step in and the step made out; anything but 1 means no row follows.
  Record after = view.goOffSet(row, n, 0);
  return n == 1 ? after : Record();
}

Record removeAndNext(Vue& view, Record& row) {
  // The following row is fetched first, while the row is still there to step from.
  Record after = next(view, row);
  view.del(row, 0);
  return after;
}

void removeAll(Vue& view) {
  // Each round starts again at the first row; without the check of deleted, a row that stays would
  // come round forever.
  for (Record row = view.goBeg(); !row.isBlank(); row = view.goBeg()) {
    int deleted = 0;
    view.del(row, 0, deleted);
    if (!deleted) return;
  }
}

Record find(Vue& view, const String& key) {
  if (key.length() == 0) return Record();
  String sought(key);
  int found = 0;
  Record row = view.seek(sought, found);
  // The key is compared as well, so that a seek for "12" cannot answer the row "123".
  if (!found || !(trimmed(row.getString(0)) == trimmed(key))) return Record();
  return row;
}

int write(Vue& view, Record& row) {
  String key;
  return write(view, row, key);
}

int write(Vue& view, Record& row, String& key) {
  view.write(row, key);
  if (view.writeCode() != vcOk) return 0;
  key = row.getString(0);
  return 1;
}

int add(Vue& view, Record& row, const String& key) {
  // The row's own key field is blanked; the key travels separately in given.
  row.setString(String(), 0);
  String given(key);
  VueCode code = vcOk;
  int field = 0;
  view.write(row, code, field, given, nullptr);
  return code == vcOk;
}

String trimmed(const String& text) {
  String t(text);
  t.trim();
  t.lTrim();
  return t;
}

}  // namespace supportviews
