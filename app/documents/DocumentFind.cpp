/*
 * Walks the child windows of the MDI client and maps each back to its program object through the
 * window's owner. The type search takes the first match of that walk, and the reuse of an open
 * document builds on the search.
 */
#include "app/documents/DocumentFind.h"

#include <vector>

#include "app/documents/FormWindow.h"
#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"

std::vector<FormWindow*> openDocuments() {
  std::vector<FormWindow*> documents;
  Window** client = Qel::pMdiClient();
  if (!client || !*client) return documents;
  IterList iter;
  iter.pContainer = &(*client)->childList();
  iter.init(1);
  while (auto* w = static_cast<Window*>(iter.getpObjectPostIterate(1))) {
    // A child whose owner is no FormWindow fails the cast and is left out.
    if (auto* doc = dynamic_cast<FormWindow*>(w->getpOwner())) documents.push_back(doc);
  }
  return documents;
}

FormWindow* documentOfType(int typeId) {
  for (FormWindow* doc : openDocuments()) {
    if (doc->isA(static_cast<ClassType>(typeId))) return doc;
  }
  return nullptr;
}

int findDocument(int typeId, int saveAndBlank) {
  FormWindow* doc = documentOfType(typeId);
  if (!doc) return 0;
  doc->activate();
  Dialog* form = doc->pDialog();
  // When the save answers 0 the form keeps its record, yet the result is still 1.
  if (saveAndBlank && form && form->doSaveRecord()) {
    Record blank;
    form->setRecord(blank, 1, 1, 0, 0);
  }
  return 1;
}

FormWindow* activeDocument() {
  Window* active = Qel::pMdiActive();
  return active ? dynamic_cast<FormWindow*>(active->getpOwner()) : nullptr;
}
