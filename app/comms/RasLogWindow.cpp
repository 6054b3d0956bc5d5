/*
 * Shows the communications log table as a grid in a document window. The overrides only describe
 * the grid, with its table, index, columns and links, for DataDocument to use once the constructor
 * has called initDocument.
 */
#include "app/comms/RasLogWindow.h"

#include "app/comms/SessionText.h"
#include "app/documents/GridColumns.h"
#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/data/Link.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

RasLogWindow::RasLogWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 548, 331), sessiontext::kLogTitle, kPanel, kItem, initial, hidden) {
  // Called here and not left to the base constructor, during which the overrides of this class are
  // not yet in effect.
  initDocument(hidden ? 0 : 1);
}

void RasLogWindow::makeFields(Array& fields) {
  CallBack none;
  Attr grid(nullptr, Rect(0, 0, 0, 0), String(), 0, static_cast<long>(0xE8000000UL));
  fields.insert(new Field(grid, none, Field::kindNone, 0, ctTable, 0, 0, this,
                          static_cast<Window* Object::*>(&DataDocument::gridTable)));
}

void RasLogWindow::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kRaslog))); }

void RasLogWindow::gridIndexNumber(int& index) { index = tag::raslog::kKey; }

void RasLogWindow::makeGridFields(Array& columns) {
  namespace rc = col::raslog;
  addGridColumns(columns, rc::kKey, {
      {"Date", rc::kDate, 60, Field::kindDate},
      {"Start", rc::kStart, 60, Field::kindTime},
      {"Sec.", rc::kSeconds, 40, Field::kindTextAlt, true},
      {"Description", rc::kDescr, 70, Field::kindTextAlt},
      {"File", rc::kFile, 104, Field::kindTextAlt, true},
      {"Size", rc::kSize, 58, Field::kindTextAlt, true},
      {"Status", rc::kStatus, 66, Field::kindTextAlt},
  }, false);
}

void RasLogWindow::makeGridLinks(List& links) {
  namespace rc = col::raslog;
  links.insert(new Link(rc::kKey, Link::linkCharacter, rc::kKey, 0, 0));
  links.insert(new Link(rc::kDate, Link::linkDate, rc::kDate, 0, 0));
  // Relies on the field numbers from kStart to kStatus being consecutive: a column added between
  // them is linked as text without further code. The start time is text here too, though the grid
  // shows it as a time.
  for (int field = rc::kStart; field <= rc::kStatus; ++field) {
    links.insert(new Link(field, Link::linkCharacter, field, 0, 0));
  }
}
