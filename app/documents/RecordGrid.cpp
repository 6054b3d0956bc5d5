/*
 * Adds a table field to a document's field array, at the place and in the styles the caller gives.
 */
#include "app/documents/RecordGrid.h"

#include "app/documents/DataDocument.h"
#include "framework/core/Array.h"
#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/core/Rect.h"
#include "framework/ui/Field.h"

void addRecordGrid(Array& fields, DataDocument* doc, const Rect& place, unsigned long tableStyle, long fieldStyle) {
  CallBack none;
  Attr grid(nullptr, place, String(), 0, static_cast<long>(tableStyle));
  // Field takes the member as one of Object, hence the cast; it fits only because doc is a
  // DataDocument.
  fields.insert(new Field(grid, none, fieldStyle, 0, ctTable, 0, 0, doc,
                          static_cast<Window* Object::*>(&DataDocument::gridTable)));
}
