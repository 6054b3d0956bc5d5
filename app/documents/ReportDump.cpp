/*
 * Keeps a scratch table through a view that its caller owns; open has to come before purge and
 * append, as it gives the view its links and its path.
 */
#include "app/documents/ReportDump.h"

#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/VueRep.h"
#include "schema/Columns.h"

namespace reportdump {

namespace {

constexpr long kKeyCharacter = Link::linkAutoKey | Link::linkCharacter;
constexpr long kDate = Link::linkDate;
constexpr long kCharacter = Link::linkCharacter;

}  // namespace

void open(Vue& view, const String& path) {
  List links(1);
  for (int n = 0; n < kColumns; ++n) {
    const long flags = n == 0 ? kKeyCharacter : n == col::rptdump::kDate ? kDate : kCharacter;
    links.insert(new Link(n, flags, n, 0, 0));
  }
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(path));
  view.setDataBases(paths);
}

void purge(Vue& view) {
  Qel::setHourGlass(1);
  // The loop below counts on this index for its date order; it ends at the first row of today or
  // when no row is left.
  view.body()->indexNumber = tag::rptdump::kDate;
  const long today = Date().today().dayNumber;
  int deleted = 0;
  for (Record row = view.goBeg(); !row.isBlank() && row.getLong(col::rptdump::kDate) != today; row = view.goBeg()) {
    int gone = 0;
    view.del(row, 0, gone);
    // Without this stop a row that cannot be deleted would come back from goBeg for ever.
    if (!gone) break;
    ++deleted;
  }
  if (deleted) view.index(0, 0, 0);
  view.body()->indexNumber = 0;
  Qel::setHourGlass(0);
}

int append(Vue& view, Record& row) {
  String none;
  row.setString(none, 0);
  view.write(row, none);
  return view.writeCode() == vcOk ? 1 : 0;
}

}  // namespace reportdump
