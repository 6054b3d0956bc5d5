/*
 * Describes how rows of the requested tests map to record fields and opens a view that walks them
 * by requisition. The node flags set in addTestRowLinks decide which fields group the rows, and
 * firstTestOf relies on them to find one requisition's rows.
 */
#include "app/clinical/LabRequisitionViews.h"

#include "app/documents/LinkRows.h"
#include "app/documents/TableViews.h"
#include "framework/data/Link.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"

namespace labviews {

namespace {

using linkrows::node;

long columnFlags(int column) {
  namespace c = col::labreqte;
  if (column == c::kKey) return Link::linkAutoKey | Link::linkCharacter;
  if (column == c::kChosen || column == c::kDone || (column >= c::kFlag1 && column <= c::kFlag4))
    return Link::linkLogical;
  if (column == c::kSeqno) return Link::linkNumeric;
  return Link::linkCharacter;
}

}  // namespace

void addTestRowLinks(List& links) {
  const int columns = tableviews::columnCount(tbl::kLabreqte);
  for (int column = 0; column < columns; ++column) {
    // The key column has a field of its own and does not follow the offset.
    const int field = column == 0 ? labtest::kKey : column + labtest::kFieldOffset;
    long flags = columnFlags(column);
    // The requisition field belongs to both groups and the box only to the grid group, so
    // kNodeRequisition spans all boxes.
    if (field == labtest::kRequisition) flags |= node(kNodeRequisition) | node(kNodeGrid);
    if (field == labtest::kBox) flags |= node(kNodeGrid);
    tableviews::addLink(links, field, flags, column, 0, field == labtest::kBox ? 1 : 0);
  }
}

void openTestRows(Vue& view, const String& folder) {
  List links(1);
  addTestRowLinks(links);
  tableviews::openView(view, links, {tbl::kLabreqte}, tag::labreqte::kReqkey, folder);
  view.body()->nodeFragment = kNodeRequisition;
}

Record firstTestOf(Vue& view, const String& requisitionKey) {
  Record node;
  node.setString(requisitionKey, labtest::kRequisition);
  // Set on each call, so the walk covers all boxes even if the view was last used with kNodeGrid.
  view.body()->nodeFragment = kNodeRequisition;
  view.setNodeRecord(node);
  return view.goBeg();
}

}  // namespace labviews
