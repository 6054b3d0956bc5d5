#include "app/clinical/GridNode.h"

#include "app/documents/DataDocument.h"
#include "framework/core/CallBack.h"
#include "framework/core/Window.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"

void selectGridNode(DataDocument& doc) {
  Record node;
  int fragment = 0;
  doc.gridNodeRecord(node, fragment);
  doc.gridVue.body()->nodeFragment = fragment;
  doc.gridVue.setNodeRecord(node);
  if (!doc.gridTable) return;
  doc.gridTable->doTableMove(Table::kMoveBegin);
  doc.gridTable->updateWindow(nullptr, 1, 1);
  doc.gridTable->clearSelectRecords();
}

void addWholeFormGrid(Array& fields, DataDocument& doc) {
  CallBack none;
  Attr grid(nullptr, Rect(0, 0, 0, 0), String(), 0, static_cast<long>(0xE8000000UL));
  fields.insert(new Field(grid, none, Field::kindNone, 0, ctTable, 0, 0, &doc,
                          static_cast<Window* Object::*>(&DataDocument::gridTable)));
}
