/*
 * Fills a form-wide grid with the MAIL rows of one doctor in one state. The constructor makes the
 * first selection, and each later change of doctor or state ends in reselect. What is selected
 * comes from gridNodeRecord, which reads the provider from the frame and the letter from
 * mailState, so both must be current before reselect is called. mailState indexes
 * mailstate::kLetters, and the same number picks the window title and the side bar item.
 */
#include "app/comms/MailListWindow.h"

#include "app/clinical/GridNode.h"
#include "app/comms/CommsText.h"
#include "app/comms/MailLayout.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LinkRows.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Long.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

namespace g = maillist;
constexpr int kSideBarPanel = 10;
constexpr long kChar = Link::linkCharacter;
constexpr long kNode = 0x10000000L;
constexpr int kReportTexts = 4;

}  // namespace

MailListWindow::MailListWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 438, 343), mailtext::kUnreadTitle, kSideBarPanel, 0, initial, hidden) {
  initDocument(1);
  reselect();
}

int MailListWindow::isA(ClassType typeId) { return typeId == doc::kMailList ? 1 : 0; }

String MailListWindow::stateLetter() const { return String(mailstate::kLetters[mailState]); }

// The values go by position: a blank date, today's day number, the state letter, four empty
// strings and the provider of the logged-on doctor.
List MailListWindow::reportRecords() {
  List values(1);
  values.insert(new Long(Date::kBlank));
  values.insert(new Long(Date().today().dayNumber));
  values.insert(new String(stateLetter()));
  for (int i = 0; i < kReportTexts; ++i) values.insert(new String());
  values.insert(new String(DocumentFrame::get().doctorRecord().getString(logondoctor::kProvider)));
  return values;
}

void MailListWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  node.setString(DocumentFrame::get().doctorRecord().getString(logondoctor::kProvider), g::kDoctor);
  node.setString(stateLetter(), g::kState);
}

void MailListWindow::reselect() { selectGridNode(*this); }

void MailListWindow::doctorChanged() { reselect(); }

// A number outside 0 to 4 is ignored, because it indexes kLetters and is added to the title's text
// number. State 3, for example, selects letter "S" and the text kUnreadTitle + 3, so the titles
// must keep the order of the letters. Without a dialog only the title is skipped.
void MailListWindow::setState(int state) {
  if (state < 0 || state >= mailstate::kStates) return;
  mailState = state;
  sideBarItem = static_cast<std::int16_t>(state);
  if (dialog) dialog->setWindowText(String(mailtext::kUnreadTitle + state, 1).pText());
  reselect();
}

void MailListWindow::add(Event& e) {
  e.handled = 1;
  Record blank;
  DocumentFrame::get().openDocument(doc::kMail, blank);
}

// The row has the list's own field numbers, so its key is copied to the MAIL column number before
// the message is opened. A blank row must stop here, since a blank record is what add passes for a
// new message.
void MailListWindow::gridDoubleClick(Event& e) {
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  if (row.isBlank()) return;
  Record message;
  message.setString(row.getString(g::kKey), col::mail::kKey);
  DocumentFrame::get().openDocument(doc::kMail, message);
}

Rect MailListWindow::gridInsets() { return Rect(-3, 3, 5, 6); }

// Cancel, Add, First, Prior, Next and Last.
long MailListWindow::buttonSet() { return static_cast<long>(0x5007A000UL); }

void MailListWindow::makeFields(Array& fields) { addWholeFormGrid(fields, *this); }

void MailListWindow::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kMail))); }

void MailListWindow::gridIndexNumber(int& index) { index = tag::mail::kState; }

void MailListWindow::makeGridFields(Array& columns) {
  addGridColumns(columns, g::kKey, {
      {"Date", g::kDate, 62, Field::kindDate},
      {"From", g::kFromName, 110, Field::kindTextAlt},
      {"Re", g::kSubject, 188, Field::kindTextAlt},
  }, false);
}

// The two links flagged kNode are the fields gridNodeRecord fills; the two must change together.
// Key, doctor and state are linked without having a grid column, and the key is what
// gridDoubleClick opens the message by.
void MailListWindow::makeGridLinks(List& links) {
  namespace mc = col::mail;
  linkrows::add(links, {
      {g::kKey, kChar, mc::kKey, 0, 0},
      {g::kDoctor, kNode | kChar, mc::kDoctor, 0, 0},
      {g::kState, kNode | kChar, mc::kState, 0, 1},
      {g::kFromName, kChar, mc::kFromname, 0, 0},
      {g::kSubject, kChar, mc::kSubject, 0, 0},
      {g::kDate, Link::linkDate, mc::kDate, 0, 0},
  });
}
