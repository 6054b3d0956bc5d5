/*
 * Lets a test watch a data document work: each override writes its own name to a log, then gives a
 * fixed reply, a value from the test's setup, or the base's behaviour. Event handlers run the base
 * first and then pass through one shared method that logs the name and applies the test's answer.
 * The log pointer and setup must be ready before the document is initialised, because the
 * overrides use both. Tests read the result from the log, whole or filtered.
 */
#include "tests/app_documents/ProbeDocument.h"

#include <algorithm>

#include "framework/core/Long.h"
#include "framework/ui/Table.h"

namespace pc = col::patcode;

namespace {
// The cast goes from the derived class to its base, which C++ does not do implicitly for member
// pointers. The result may only be applied to an object that really is a ProbeDocument.
Window* Object::* member(Window* ProbeDocument::* m) { return static_cast<Window* Object::*>(m); }
Window* Object::* gridMember() { return static_cast<Window* Object::*>(&DataDocument::gridTable); }
}  // namespace

ProbeDocument::ProbeDocument(Record& initial, const Setup& given)
    : DataDocument(Rect(0, 0, 420, given.grid ? 330 : 200), 6100, 3, 10, initial, given.hidden),
      setup(given),
      pLog(given.log ? given.log : &ownLog) {
  // Runs in the constructor body, not earlier, so that virtual calls made from here reach the
  // overrides of this class and find pLog and setup already filled in.
  initDocument(1);
}

// The event macro calls this after the base handler, so an answer replaces whatever the base left
// in handled. With no entry under that name, the base's result stands.
void ProbeDocument::note(const char* name, Event& e) {
  pLog->emplace_back(name);
  if (auto at = answers.find(name); at != answers.end()) e.handled = static_cast<std::int16_t>(at->second);
}

// Keeps the log's order and its repeats; the order of the argument does not matter. A log of add,
// find, add filtered by add gives add twice.
std::vector<std::string> ProbeDocument::seen(const std::vector<std::string>& names) const {
  std::vector<std::string> out;
  for (const std::string& n : *pLog) {
    if (std::find(names.begin(), names.end(), n) != names.end()) out.push_back(n);
  }
  return out;
}

void ProbeDocument::layoutGrid() {
  // Noted before the base runs, so operations called from inside it appear after this name. The
  // event macros note afterwards, so there the inner names come first.
  pLog->emplace_back("layoutGrid");
  DataDocument::layoutGrid();
}
Rect ProbeDocument::gridInsets() {
  pLog->emplace_back("gridInsets");
  return setup.insets;
}
long ProbeDocument::buttonSet() {
  pLog->emplace_back("buttonSet");
  return setup.buttons;
}
void ProbeDocument::dependentCheck(String&, int&, int&, int&) { pLog->emplace_back("dependentCheck"); }
void ProbeDocument::tableList(List& tables) {
  pLog->emplace_back("tableList");
  tables.insert(new String(tablePath(tbl::kPatcode)));
}
void ProbeDocument::dateTimeStampIndexes(int& dateField, int& timeField) {
  pLog->emplace_back("dateTimeStampIndexes");
  // The defaults, 3 and 4, are also the zero-based places of the edit date and edit time in the
  // order makeLinks inserts its links.
  dateField = setup.dateField;
  timeField = setup.timeField;
}
void ProbeDocument::indexNumber(int& index) {
  pLog->emplace_back("indexNumber");
  index = tag::patcode::kCode;
}
void ProbeDocument::direction(int& order) {
  pLog->emplace_back("direction");
  order = 1;
}
void ProbeDocument::nodeRecord(Record&, int& fragment) {
  pLog->emplace_back("nodeRecord");
  fragment = 0;
}
void ProbeDocument::makeFields(Array& fields) {
  pLog->emplace_back("makeFields");
  CallBack none;
  Attr code(nullptr, Rect(60, 10, 120, 19), String());
  fields.insert(new Field(code, none, Field::kindTextAlt, pc::kCode, ctEdit, 0, 0, this,
                          member(&ProbeDocument::codeEdit)));
  // Without a grid the document has the code field alone, which goes with the smaller height
  // chosen in the constructor.
  if (!setup.grid) return;
  Attr grid(nullptr, Rect(10, 40, 330, 120), String(), 0, static_cast<long>(Table::kTopTitles));
  fields.insert(new Field(grid, none, Field::kindNone, 0, ctTable, 0, 0, this, gridMember()));
}
void ProbeDocument::makeLinks(List& links) {
  pLog->emplace_back("makeLinks");
  links.insert(new Link(pc::kKey, Link::linkAutoKey | Link::linkCharacter, pc::kKey, 0, 0));
  links.insert(new Link(pc::kKind, Link::linkNumeric, pc::kKind, 0, 0));
  links.insert(new Link(pc::kCode, Link::linkRequired | Link::linkCharacter, pc::kCode, 0, 0));
  links.insert(new Link(pc::kEditdate, Link::linkDate, pc::kEditdate, 0, 0));
  links.insert(new Link(pc::kEdittime, Link::linkNumeric, pc::kEdittime, 0, 0));
}
void ProbeDocument::uniqueIndexes(List& indexes) {
  pLog->emplace_back("uniqueIndexes");
  indexes.insert(new Long(tag::patcode::kCode));
}
void ProbeDocument::gridTableList(List& tables) {
  pLog->emplace_back("gridTableList");
  tables.insert(new String(tablePath(tbl::kPatcode)));
}
void ProbeDocument::gridIndexNumber(int& index) {
  pLog->emplace_back("gridIndexNumber");
  index = tag::patcode::kCode;
}
void ProbeDocument::gridDirection(int& order) {
  pLog->emplace_back("gridDirection");
  order = 1;
}
void ProbeDocument::gridNodeRecord(Record&, int& fragment) {
  pLog->emplace_back("gridNodeRecord");
  fragment = 0;
}
void ProbeDocument::makeGridFields(Array& columns) {
  pLog->emplace_back("makeGridFields");
  CallBack none;
  const struct {
    const char* caption;
    int field, width;
  } spec[] = {{"Code", pc::kCode, 100}, {"Kind", pc::kKind, 40}};
  for (const auto& c : spec) {
    Attr column(nullptr, Rect(0, 0, c.width, 19), String(c.caption));
    columns.insert(new Field(column, none, static_cast<long>(Field::kindTextAlt), c.field, ClassType(0), c.field));
  }
}
void ProbeDocument::makeGridLinks(List& links) {
  pLog->emplace_back("makeGridLinks");
  links.insert(new Link(pc::kKey, Link::linkAutoKey | Link::linkCharacter, pc::kKey, 0, 0));
  links.insert(new Link(pc::kKind, Link::linkNumeric, pc::kKind, 0, 0));
  // Unlike the link in makeLinks, this one lacks linkRequired.
  links.insert(new Link(pc::kCode, Link::linkCharacter, pc::kCode, 0, 0));
}
// Leaves the list as it was given, whereas uniqueIndexes adds the code index.
void ProbeDocument::gridUniqueIndexes(List&) { pLog->emplace_back("gridUniqueIndexes"); }
int ProbeDocument::gridLockedColumns() {
  pLog->emplace_back("gridLockedColumns");
  return 1;
}
void ProbeDocument::gotoRecord(Record& target) {
  pLog->emplace_back("gotoRecord");
  DataDocument::gotoRecord(target);
}
