/*
 * Joins a record form, and a grid when gridTable is set, to their tables and to the hooks that a
 * particular document fills in. The constructor only titles the window and selects its side bar
 * panel; initDocument then asks the hooks for fields, links, tables and indexes, loads formVue and
 * gridVue with the answers, binds the events and shows the first record. From then on the dialog
 * and the grid call back into the handlers bound here. The defaults at the end let a document
 * supply just the hooks it needs. A hidden document goes through the same setup but leaves the
 * side bar alone and is not shown.
 */
#include "app/documents/DataDocument.h"

#include <windows.h>

#include <algorithm>

#include "app/documents/DocumentFrame.h"
#include "app/documents/FrameOptions.h"
#include "framework/core/CallBack.h"
#include "framework/core/Iter.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"

namespace {

// The numbers of a list of Long objects, in order.
std::vector<int> numbersOf(List& list) {
  // The list must hold nothing but Long objects, as the cast is unchecked. An empty list gives an
  // empty vector.
  std::vector<int> numbers;
  IterList iter;
  iter.pContainer = &list;
  iter.init(1);
  while (auto* n = static_cast<Long*>(iter.getpObjectPostIterate(1))) numbers.push_back(n->value);
  return numbers;
}

// The least height a grid keeps before it is folded away: a grid inset from
// the left sits under a header and needs room for its titles and one row.
constexpr int kLeastHeightInset = 45;
// The limit for a grid whose left inset is zero or negative.
constexpr int kLeastHeight = 17;

}  // namespace

DataDocument::DataDocument(const Rect& size, int titleId, int sideBarPanel, int sideBarItem, Record& initial,
                           int hidden)
    : FormWindow(1, size),
      hidden(static_cast<std::int16_t>(hidden)),
      initialRecord(initial),
      sideBarPanel(static_cast<std::int16_t>(sideBarPanel)),
      sideBarItem(static_cast<std::int16_t>(sideBarItem)) {
  // The dialog can be absent, which is why the methods below test it before use.
  if (dialog) dialog->setWindowText(String(titleId, 1).pText());
  Event e;
  // During construction this reaches DataDocument's own empty onActivate, not that of a derived
  // class. Work that depends on a derived class's hooks therefore belongs in initDocument, which
  // is called once the object is complete.
  selectPanel(e);
}

DataDocument::~DataDocument() = default;

int DataDocument::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void DataDocument::activate() {
  if (dialog) dialog->mdiActivate();
}

// Without a dialog the answer is a blank record, so callers need no test of their own.
Record DataDocument::getRecord() { return dialog ? dialog->getRecord() : Record(); }

// The default report covers the record on the screen alone, named by the text of its field 0. A
// document with another key or with several records to report has to answer its own list.
List DataDocument::reportRecords() {
  List keys(1);
  Record current = getRecord();
  keys.insert(new String(current.getString(0)));
  return keys;
}

// The record is fetched through formVue, so the view must have its links and tables by now;
// initDocument calls this only after setting them.
void DataDocument::gotoRecord(Record& target) {
  if (!dialog) return;
  int none = 0;
  Record loaded = formVue.goOffSet(target, none, 0);
  dialog->setRecord(loaded, 1, 1, 0, 0);
}

// The application window is reached through a pointer to a pointer, and either may be null, for
// instance before the main window exists. The path is then empty.
String DataDocument::tablePath(int tableId) {
  Window** applic = Qel::pApplic();
  return applic && *applic ? (*applic)->tablePath(tableId, 0) : String();
}

// Needs gridTable to be set beforehand if the document has a grid. The order of the steps matters:
// the view is completed before the dialog receives it, and events and grid are in place before the
// first record is loaded.
void DataDocument::initDocument(int show) {
  if (!dialog) return;
  dialog->loadButtons(controls, buttonSet());
  dialog->setScreenSaveNumber(screenSaveNumber());
  dialog->makeFields(controls);
  dialog->showButtons(static_cast<RegionType>(kEditButtonRegion), frame::showEditButtons, 0);
  dialog->showButtons(static_cast<RegionType>(kFileButtonRegion), frame::showFileButtons, 0);

  makeFields(fields);
  dialog->makeFields(fields);

  List links(1);
  makeLinks(links);
  formVue.setLinks(links);
  List tables(1);
  tableList(tables);
  formVue.setDataBases(tables);
  // The locals passed to the hooks are preset, so a hook that writes nothing leaves a defined
  // value: here -1 for the index, below 1 for the direction and 0 for the node fragment.
  int index = -1;
  indexNumber(index);
  formVue.body()->indexNumber = index;
  int order = 1;
  direction(order);
  formVue.body()->direction = order;
  Record node;
  int fragment = 0;
  nodeRecord(node, fragment);
  formVue.body()->nodeFragment = fragment;
  formVue.setNodeRecord(node);
  List uniques(1);
  uniqueIndexes(uniques);
  formVue.body()->uniqueIndexes = numbersOf(uniques);
  String deleteTable;
  int deleteIndex = 0, deleteMessage = 0, cascade = 0;
  dependentCheck(deleteTable, deleteIndex, deleteMessage, cascade);
  formVue.setDeleteInfo(deleteTable, deleteIndex, deleteMessage, cascade);
  // The two field numbers are kept here for stampRecord and also given to the dialog; both must
  // name the same fields.
  int dateField = -1, timeField = -1;
  dateTimeStampIndexes(dateField, timeField);
  dateStampField = static_cast<std::int16_t>(dateField);
  timeStampField = static_cast<std::int16_t>(timeField);
  dialog->setDateTimeStampIndexes(dateField, timeField);
  dialog->setVue(formVue);
  dialog->setFields(fields);

  // Bound before gotoRecord, so that the handlers are already there when the initial record goes
  // into the dialog.
  bindFormEvents();
  dialog->windowBkgdColor(0xC0C0C0);
  dialog->windowTextColor(0);
  if (Qel::pFontDefaultButton) dialog->fontWindow = *Qel::pFontDefaultButton;

  if (gridTable) buildGrid();
  gotoRecord(initialRecord);
  // A hidden document saves its screens and stops here, whatever show says.
  if (hidden) {
    dialog->saveScreens();
    return;
  }
  if (show) dialog->showWindow(1);
}

// One table ties each form event to its handler. A handler that is virtual is still called through
// its override, since a pointer to member keeps virtual dispatch; a derived class overrides the
// method and need not bind the event again.
void DataDocument::bindFormEvents() {
  struct Binding {
    CallBackEvent event;
    void (DataDocument::*handler)(Event&);
  };
  static constexpr Binding kBindings[] = {
      {evMdiActivate, &DataDocument::selectPanel},
      {evShowButtons, &DataDocument::onButtonsShown},
      {evPaintOver, &DataDocument::paintHeader},
      {evDoArchive, &DataDocument::archive},
      {evDoCopy, &DataDocument::copy},
      {evDoCorrect, &DataDocument::correct},
      {evDoCpp, &DataDocument::cpp},
      {evPrepareSave, &DataDocument::stampRecord},
      {evDoAdd, &DataDocument::add},
      {evDoDelete, &DataDocument::beforeDelete},
      {evDoFind, &DataDocument::find},
      {evCompareRecord, &DataDocument::compareRecord},
      {evDoMulti, &DataDocument::multi},
      {evDoIncomplete, &DataDocument::incomplete},
      {evShowRecordBegin, &DataDocument::beforeShowRecord},
      {evShowRecordEnd, &DataDocument::afterShowRecord},
      {evOkArchive, &DataDocument::okArchive},
      {evOkClose, &DataDocument::okClose},
      {evOkCopy, &DataDocument::okCopy},
      {evOkCorrect, &DataDocument::okCorrect},
      {evOkCpp, &DataDocument::okCpp},
      {evOkDelete, &DataDocument::okDelete},
      {evOkEdit, &DataDocument::okEdit},
      {evOkMulti, &DataDocument::okMulti},
      {evOkIncomplete, &DataDocument::okIncomplete},
      {evOkSave, &DataDocument::okSave},
      {evOkSend, &DataDocument::okSend},
      {evDeleted, &DataDocument::afterDelete},
      {evSaved, &DataDocument::writeRecord},
      {evValidate, &DataDocument::validateRecord},
      {evDoPutDefault, &DataDocument::saveDefault},
      {evRefresh, &DataDocument::refresh},
      {evDoSend, &DataDocument::send},
      {evRefreshButtons, &DataDocument::refreshButtons},
      {evInitRecord, &DataDocument::initRecord},
      {evShowTitle, &DataDocument::statusText},
      {evShowField, &DataDocument::fillDisplayFields},
      {evDoLookUp, &DataDocument::lookUpRequest},
      {evWrite, &DataDocument::beforeWrite},
  };
  for (const Binding& b : kBindings) dialog->insertCallBack(CallBack(b.handler, this, b.event));
}

// Follows the same steps as the form's setup in initDocument, with the grid's own hooks and
// gridVue. The view is filled before gridTable receives it, and a change to the setup of one view
// usually has to be considered for the other.
void DataDocument::buildGrid() {
  makeGridFields(gridFields);
  gridTable->makeFields(gridFields);
  List links(1);
  makeGridLinks(links);
  gridVue.setLinks(links);
  List tables(1);
  gridTableList(tables);
  gridVue.setDataBases(tables);
  int index = -1;
  gridIndexNumber(index);
  gridVue.body()->indexNumber = index;
  int order = 1;
  gridDirection(order);
  gridVue.body()->direction = order;
  Record node;
  int fragment = 0;
  gridNodeRecord(node, fragment);
  gridVue.body()->nodeFragment = fragment;
  gridVue.setNodeRecord(node);
  List uniques(1);
  gridUniqueIndexes(uniques);
  gridVue.body()->uniqueIndexes = numbersOf(uniques);
  gridTable->setVue(gridVue);
  gridTable->lockFields(gridLockedColumns());
  struct Binding {
    CallBackEvent event;
    void (DataDocument::*handler)(Event&);
  };
  static constexpr Binding kBindings[] = {
      {evTableDoubleClick, &DataDocument::gridDoubleClick}, {evTableDeleteRow, &DataDocument::gridButtonDown},
      {evTableOkEdit, &DataDocument::okEditGrid},           {evTableSaveRecord, &DataDocument::gridSaveRecord},
      {evTableSetRecord, &DataDocument::gridSetRecord},     {evDoLookUp, &DataDocument::lookUpRequest},
  };
  // The grid shares lookUpRequest with the form, so a look-up from either ends in DocumentFrame.
  for (const Binding& b : kBindings) gridTable->insertCallBack(CallBack(b.handler, this, b.event));
  // Gives the grid its first position; later changes of the button regions come in through
  // onButtonsShown.
  layoutGrid();
}

void DataDocument::callAttention() {
  Window** applic = Qel::pApplic();
  // The application window is restored first, since activating a document inside a minimized frame
  // would show the user nothing.
  if (applic && *applic && (*applic)->isIconic()) (*applic)->showWindow(1);
  activate();
  MessageBeep(0);
}

// Runs from the constructor and again on every evMdiActivate. A negative sideBarPanel means that
// the document has no panel, yet the frame is still told of the activation. onActivate gets an
// event of its own, so nothing it sets there reaches e, which leaves with handled 0.
void DataDocument::selectPanel(Event& e) {
  if (!hidden && sideBarPanel >= 0) DocumentFrame::get().showView(sideBarPanel, sideBarItem);
  if (!hidden) DocumentFrame::get().documentActivated();
  Event none;
  onActivate(none);
  e.handled = 0;
}

// Showing or hiding buttons can change the region left for the grid, so it is fitted again.
void DataDocument::onButtonsShown(Event& e) {
  layoutGrid();
  e.handled = 0;
}

void DataDocument::lookUpRequest(Event& e) { DocumentFrame::get().lookUp(e); }

// Fits the grid into the dialog's region less the insets. The sign of inset.x chooses the
// placement: a positive value centres the table with that value as the least left margin, while
// zero or a negative value moves it right by a fixed distance, so -8 means 8 to the right.
void DataDocument::layoutGrid() {
  if (!gridTable || !dialog) return;
  Rect r = dialog->getRectRegion();
  const Rect inset = gridInsets();
  int leastHeight = kLeastHeight;
  if (inset.x > 0) {
    // Uses the full region width, so it must come before the width is reduced. A region 600 wide
    // with a table of 400 and an inset of 10 moves the grid by 100; a table wider than the region
    // gives a negative half, and the inset of 10 wins.
    r.x += std::max(static_cast<int>(inset.x), (r.width - gridTable->getTableMaxWidth()) / 2);
    leastHeight = kLeastHeightInset;
  } else {
    r.x -= inset.x;
  }
  r.y += inset.y;
  r.width -= inset.width;
  r.height -= inset.height;
  // A grid too low to be of use is folded to height 0, which also catches a negative height. With
  // 40 left, a grid with a positive left inset is folded, as 40 is below 45, while one without
  // keeps its 40.
  if (r.height < leastHeight) r.height = 0;
  gridTable->moveWindow(r);
}

void DataDocument::onActivate(Event&) {}
void DataDocument::archive(Event&) {}
void DataDocument::copy(Event&) {}
void DataDocument::correct(Event&) {}
void DataDocument::cpp(Event&) {}

// Puts the current date and time into the record on the screen when evPrepareSave arrives. Both
// fields must be named: if either is -1, neither is stamped.
void DataDocument::stampRecord(Event&) {
  if (dateStampField < 0 || timeStampField < 0 || !dialog) return;
  Record rec = getRecord();
  Date today;
  today.today();
  Time now;
  now.dosTime(0);
  rec.setLong(today.dayNumber, dateStampField);
  rec.setLong(now.seconds, timeStampField);
  // getRecord answered a record held here, so the stamped one has to be put back into the dialog
  // or the stamps would be lost.
  dialog->setRecord(rec, 0, 0, 0, 0);
}

// From here on come the default handlers. Those with a named event set handled explicitly, apart
// from find, and an override replaces that answer too, so it has to set the value itself. Those
// with an unnamed parameter leave handled as it arrived.
void DataDocument::add(Event& e) { e.handled = 0; }
void DataDocument::beforeDelete(Event&) {}
// Takes the same way as lookUpRequest and leaves handled to the frame's lookUp.
void DataDocument::find(Event& e) { DocumentFrame::get().lookUp(e); }
void DataDocument::compareRecord(Event& e) { e.handled = 0; }
void DataDocument::multi(Event&) {}
void DataDocument::incomplete(Event&) {}
void DataDocument::beforeShowRecord(Event&) {}
void DataDocument::afterShowRecord(Event&) {}
void DataDocument::okArchive(Event& e) { e.handled = 0; }
void DataDocument::okClose(Event& e) { e.handled = 0; }
void DataDocument::okCopy(Event& e) { e.handled = 0; }
void DataDocument::okCorrect(Event& e) { e.handled = 0; }
void DataDocument::okCpp(Event& e) { e.handled = 0; }
void DataDocument::okDelete(Event& e) { e.handled = 0; }
// Editing answers 1, as okSave and okEditGrid do, whereas the other ok handlers answer 0 until a
// document overrides them.
void DataDocument::okEdit(Event& e) { e.handled = 1; }
void DataDocument::okMulti(Event& e) { e.handled = 0; }
void DataDocument::okIncomplete(Event& e) { e.handled = 0; }
void DataDocument::okSave(Event& e) { e.handled = 1; }
void DataDocument::okSend(Event& e) { e.handled = 0; }
void DataDocument::afterDelete(Event& e) { e.handled = 1; }
// Answers 1 without writing anything itself; a document with work to do on evSaved overrides it.
void DataDocument::writeRecord(Event& e) { e.handled = 1; }
void DataDocument::validateRecord(Event& e) { e.handled = 0; }
void DataDocument::saveDefault(Event& e) { e.handled = 0; }
void DataDocument::refresh(Event& e) { e.handled = 0; }
void DataDocument::send(Event&) {}
void DataDocument::refreshButtons(Event& e) { e.handled = 0; }
void DataDocument::initRecord(Event&) {}
void DataDocument::statusText(Event&) {}
void DataDocument::fillDisplayFields(Event&) {}
void DataDocument::gridDoubleClick(Event& e) { e.handled = 0; }
void DataDocument::gridButtonDown(Event& e) { e.handled = 0; }
void DataDocument::okEditGrid(Event& e) { e.handled = 1; }
void DataDocument::gridSaveRecord(Event& e) { e.handled = 0; }
void DataDocument::gridSetRecord(Event& e) { e.handled = 0; }
void DataDocument::paintHeader(Event& e) { e.handled = 0; }
void DataDocument::beforeWrite(Event& e) { e.handled = 0; }
// Zero insets take the branch without centring in layoutGrid, so the grid fills the dialog's whole
// region.
Rect DataDocument::gridInsets() { return Rect(0, 0, 0, 0); }
int DataDocument::gridLockedColumns() { return 1; }
long DataDocument::buttonSet() { return kDefaultButtons; }
// Leaves the caller's presets as they are, and these go to setDeleteInfo unchanged. A document
// whose records have dependents in another table fills in all four.
void DataDocument::dependentCheck(String&, int&, int&, int&) {}
void DataDocument::tableList(List&) {}
// With -1 in both, stampRecord does nothing; a document that wants stamps must name both fields.
void DataDocument::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = -1;
  timeField = -1;
}
void DataDocument::indexNumber(int& index) { index = -1; }
void DataDocument::direction(int& order) { order = 1; }
void DataDocument::makeFields(Array&) {}
void DataDocument::makeLinks(List&) {}
// An empty list reaches the view as an empty vector by way of numbersOf. An override inserts Long
// objects, as that function casts to them.
void DataDocument::uniqueIndexes(List&) {}
void DataDocument::gridTableList(List&) {}
// The grid hooks from here on are asked only by buildGrid, so a document without gridTable can
// leave them alone.
void DataDocument::gridIndexNumber(int& index) { index = -1; }
void DataDocument::gridDirection(int& order) { order = 1; }
void DataDocument::makeGridFields(Array&) {}
void DataDocument::makeGridLinks(List&) {}
void DataDocument::gridUniqueIndexes(List&) {}
