#include "app/clinical/GridNode.h"

#include "app/documents/DataDocument.h"
#include "framework/core/Window.h"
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
