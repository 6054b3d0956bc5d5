/*
 * Moves a list's grid to the node its document names now, such as after the choice behind that
 * node has changed.
 */
#include "app/clinical/GridNode.h"

#include "app/documents/DataDocument.h"
#include "app/documents/RecordGrid.h"
#include "framework/core/CallBack.h"
#include "framework/core/Window.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"

void selectGridNode(DataDocument& doc) {
  Record node;
  int fragment = 0;
  doc.gridNodeRecord(node, fragment);
  // Fragment and node go into the view first, because the move below reads rows by them.
  doc.gridVue.body()->nodeFragment = fragment;
  doc.gridVue.setNodeRecord(node);
  if (!doc.gridTable) return;
  doc.gridTable->doTableMove(Table::kMoveBegin);
  doc.gridTable->updateWindow(nullptr, 1, 1);
  doc.gridTable->clearSelectRecords();
}

void addWholeFormGrid(Array& fields, DataDocument& doc) {
  addRecordGrid(fields, &doc, Rect(0, 0, 0, 0), 0xE8000000UL, Field::kindNone);
}
