/*
 * Builds views for callers out of a link list and table paths, and turns plain strings and
 * YYYYMMDD numbers into framework values.
 */
#include "app/documents/TableViews.h"

#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/services/Stream.h"
#include "schema/Catalogue.h"

namespace tableviews {

void addLink(List& links, int field, long flags, int column, int table, int extra) {
  links.insert(new Link(field, flags, column, table, extra));
}

// The order of tableIds matters: a link's table number is the place of its table in this list,
// counted from 0.
void openView(Vue& view, List& links, std::initializer_list<int> tableIds, int index, const String& folder) {
  Window* frame = *Qel::pApplic();
  List paths(1);
  for (int id : tableIds) {
    const schema::Table* table = schema::tableById(id);
    // An id the catalogue lacks takes the frame's path even when a folder is given.
    paths.insert(new String(folder.length() && table ? folder + String(table->pName) : frame->tablePath(id, 0)));
  }
  view.setLinks(links);
  view.setDataBases(paths);
  view.body()->indexNumber = index;
  view.body()->nodeFragment = 0;
}

int columnCount(int tableId) {
  const schema::Table* table = schema::tableById(tableId);
  return table ? static_cast<int>(table->columns.size()) : 0;
}

String text(const std::string& s) {
  String out;
  setChars(out, s.data(), s.size());
  return out;
}

long dayOf(std::int64_t yyyymmdd) {
  if (yyyymmdd <= 0) return Date().dayNumber;
  Date d;
  // 20240315 splits into day 15, month 3 and year 2024.
  d.setDayMonthYear(static_cast<int>(yyyymmdd % 100), static_cast<int>(yyyymmdd / 100 % 100),
                    static_cast<int>(yyyymmdd / 10000));
  return d.checkRange().dayNumber;
}

}  // namespace tableviews
