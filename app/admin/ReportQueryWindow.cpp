/*
 * Turns a selection of REPORT rows, doctors and typed inputs into jobs on the report queue. The
 * constructor prepares the doctor view, lets initDocument build the controls, then ties the
 * controls and the queue to handlers. Those handlers and acceptLookUp keep the choices in mode,
 * payerChoice, payerKey and patientKey, which decide what is enabled, painted and passed on. Start
 * runs through runSelectedReports, which checks the whole selection before anything is queued,
 * then queueReportJobs and addReportParameters. The queue answers with events that onQueueProgress
 * and onQueueIdle show in the caption and the progress box.
 */
#include "app/admin/ReportQueryWindow.h"

#include <windows.h>

#include "app/admin/ReportText.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/LinkRows.h"
#include "app/documents/ReportQueue.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Dictionary.h"
#include "framework/core/Long.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

namespace t = text::reports;
namespace rc = col::report;
namespace dc = col::doctor;

constexpr int kSideBarPanel = 5;
constexpr int kSideBarItem = 0;
constexpr int kHelpGroup = 20;
constexpr int kDateGroup = 21;
constexpr int kPayerGroup = 22;
constexpr int kInsurerGroup = 23;
constexpr int kStartGroup = 24;
constexpr int kModeGroup = 25;
// The look-up codes are or-ed into a field's style, so they share one long with the Field flags.
// They are unsigned because 0x88000000 does not fit a signed 32-bit long; lookUpNode and
// acceptLookUp cast the code back before comparing.
constexpr unsigned long kDefaultsLookUp = 0x25000000UL;
constexpr unsigned long kPatientLookUp = 0x43000000UL;
constexpr unsigned long kInsurerLookUp = 0x51000000UL;
constexpr unsigned long kCalendarLookUp = 0x88000000UL;
constexpr const char* kGeneralReports = "10000";
constexpr unsigned kProgressLength = 15;
constexpr unsigned kCaptionLength = 45;
constexpr long kBlack = 0;
constexpr long kWhite = 0xFFFFFF;
// The mode radios' order in their box.
constexpr int kDoReports = 0;

// The special parameter layouts a REPORT row's Override names.
enum Override : long {
  // Seven numbers lead to three parameter layouts in addReportParameters: this one alone, the
  // three DoctorPatient numbers together and the three DoctorPayer numbers together. A number not
  // listed here falls through to the patient or general parameters.
  kPatientRange = 40700,
  kDoctorPayer1 = 40810,
  kDoctorPatient1 = 40820,
  kDoctorPayer2 = 40830,
  kDoctorPayer3 = 40840,
  kDoctorPatient2 = 40900,
  kDoctorPatient3 = 41000,
};

// Widens a pointer to a member of this class to one of Object, the form Field takes. The result is
// valid only on a ReportQueryWindow, which is why makeFields passes this along with it.
Window* Object::* member(Window* ReportQueryWindow::* m) { return static_cast<Window* Object::*>(m); }

String textOf(int id) { return String(id, 1); }

void enable(Window* w, int isOn) {
  if (w) w->enableWindow(isOn);
}

void putText(Window* w, const String& s) {
  if (w) w->setWindowText(s.pText());
}

String windowText(Window* w) { return w ? w->getWindowText() : String(); }

// The day number a date control holds. A control that was not created reads as a blank date, not
// as day 0.
long dayOf(Window* w) { return w ? w->getWindowLong() : static_cast<long>(Date::kBlank); }

String trimmed(String s) {
  s.trim();
  return s;
}

// Keeps the first length characters and leaves shorter text alone: with a length of 15, a text of
// 20 characters loses its last 5.
String cut(String s, unsigned length) {
  if (s.length() > length) s.subString(0, length);
  return s;
}

// Steps one row forward. goOffSet changes the count it is given to the rows it really moved, so 0
// means the end was reached; the blank record returned then is what ends the loops over a view.
Record nextOf(Vue& view, Record& row) {
  int one = 1;
  Record next = view.goOffSet(row, one, 0);
  return one == 0 ? Record() : next;
}

// Walks the whole view and keeps the rows found in the table's selection, so the result follows
// the view's order and not the order of the clicks. A selected row outside the view's present
// range is not returned.
std::vector<Record> selectedRows(Window* table, Vue& view) {
  std::vector<Record> rows;
  if (!table) return rows;
  Dictionary selection = table->getSelectRecords();
  for (Record row = view.goBeg(); !row.isBlank(); row = nextOf(view, row)) {
    if (selection.lookupAssoc(&row)) rows.push_back(row);
  }
  return rows;
}

void addParameters(List& values, std::initializer_list<Object*> parameters) {
  for (Object* p : parameters) values.insert(p);
}

}  // namespace

ReportQueryWindow::ReportQueryWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 354, 388), t::kReportsQueriesTitle, kSideBarPanel, kSideBarItem, initial, hidden),
      payerKey(textOf(t::kMinistryPayer)) {
  // Has to come before the doctor table is given doctorColumns and doctorView further down, as it
  // fills both.
  buildDoctorList();
  initDocument(0);
  ReportQueue& queue = DocumentFrame::get().reportQueue();
  const struct {
    void (ReportQueryWindow::*handler)(Event&);
    CallBackEvent event;
  } queueEvents[] = {{&ReportQueryWindow::onQueueIdle, evReportDone},
                     {&ReportQueryWindow::onQueueIdle, evReportPreview},
                     {&ReportQueryWindow::onQueueProgress, evReportProgress}};
  // Done and preview share one handler, since either one ends the progress display. The destructor
  // takes these listeners off again by this.
  for (const auto& q : queueEvents) {
    CallBack listener(q.handler, this, q.event);
    queue.addListener(listener);
  }
  // The range starts out open at the beginning and ends today, so a user who changes nothing asks
  // for everything up to the current day.
  if (toDate) toDate->setWindowLong(Date().today().dayNumber);
  if (fromDate) fromDate->setWindowLong(Date::kBlank);
  const struct {
    Window* control;
    void (ReportQueryWindow::*handler)(Event&);
    CallBackEvent event;
  } listeners[] = {
      {startButton, &ReportQueryWindow::runSelectedReports, evClicked},
      {payerGroup, &ReportQueryWindow::onPayerChoice, evClicked},
      {modeGroup, &ReportQueryWindow::onModeChoice, evClicked},
      {allDoctorsButton, &ReportQueryWindow::selectAllDoctors, evClicked},
      {clearDoctorsButton, &ReportQueryWindow::clearDoctorSelection, evClicked},
      {gridTable, &ReportQueryWindow::onReportGridClick, evLButtonDown},
  };
  // The control pointers are set only once initDocument has built the fields, so the callbacks
  // can't be attached earlier. A control that was not created is skipped.
  for (const auto& l : listeners) {
    if (l.control) l.control->insertCallBack(CallBack(l.handler, this, l.event));
  }
  // The checks must agree with the starting values of payerChoice and mode in the class, because
  // no click handler has run yet to bring them in line.
  if (payerGroup) payerGroup->setCheckAt(kPayerMinistry, 1);
  if (modeGroup) modeGroup->setCheckAt(kDoReports, 1);
  if (doctorTable) {
    doctorTable->makeFields(doctorColumns);
    doctorTable->setVue(doctorView);
    Rect place(4, 197, 340, 76);
    doctorTable->moveWindow(place);
  }
  // Blank help lines put the inputs into their starting state: in report mode the note is emptied
  // and disabled, while the dates, patient and payer controls are enabled.
  showReportHelp(String(), String());
  if (!hidden && dialog) dialog->showWindow(1);
}

// The queue belongs to the frame and can outlive this window. Without this call it would go on
// calling handlers of a destroyed object.
ReportQueryWindow::~ReportQueryWindow() { DocumentFrame::get().reportQueue().removeListeners(this); }

// Sets up the view and the columns of the doctor list. More columns are linked than shown: the key
// and the provider number do not appear in the table, but addReportParameters and the export tag
// read them from the selected rows.
void ReportQueryWindow::buildDoctorList() {
  List links(1);
  for (int column : {dc::kKey, dc::kSurname, dc::kFirstname, dc::kProvider, dc::kGroupno, dc::kSpecialty, dc::kAlias}) {
    links.insert(new Link(column, Link::linkCharacter, column, 0, 0));
  }
  doctorView.setLinks(links);
  List paths(1);
  paths.insert(new String(tablePath(tbl::kDoctor)));
  doctorView.setDataBases(paths);
  // The index sets the order in which goBeg and nextOf walk the doctors, and with it the order in
  // which a report's jobs are queued for them.
  doctorView.body()->indexNumber = tag::doctor::kName;
  CallBack none;
  const struct {
    int title;
    int field;
    int width;
  } columns[] = {{t::kSurname, dc::kSurname, 110}, {t::kFirst, dc::kFirstname, 92}, {t::kAlias, dc::kAlias, 35},
                 {t::kGroup, dc::kGroupno, 40},    {t::kSpecialty, dc::kSpecialty, 20}};
  for (const auto& c : columns) {
    Attr column(nullptr, Rect(0, 0, c.width, 19), textOf(c.title));
    doctorColumns.insert(
        new Field(column, none, static_cast<long>(Field::kindTextAlt), c.field, ClassType(0), c.field));
  }
}

void ReportQueryWindow::lookUpNode(long lookUpCode, Record& node) {
  if (static_cast<unsigned long>(lookUpCode) == kDefaultsLookUp) node.setString(textOf(t::kInputDefaults), 0);
}

// Stores what the user picked. For an insurer the code, name and key are kept in members as well
// as in the edits, so onPayerChoice can restore them after a switch to another payer. For a
// patient only the key goes to the reports; the two names are for display. Other codes are
// ignored.
void ReportQueryWindow::acceptLookUp(long lookUpCode, Record& chosen) {
  switch (static_cast<unsigned long>(lookUpCode)) {
    case kInsurerLookUp:
      insurerCode = chosen.getString(col::insuranc::kCode);
      insurerName = chosen.getString(col::insuranc::kName);
      insurerKey = chosen.getString(col::insuranc::kKey);
      putText(insurerCodeEdit, insurerCode);
      putText(insurerNameEdit, insurerName);
      payerKey = insurerKey;
      return;
    case kPatientLookUp:
      putText(surnameEdit, chosen.getString(1));
      putText(firstNameEdit, chosen.getString(2));
      patientKey = chosen.getString(0);
      return;
    default:
      return;
  }
}

// Builds the key that limits the report list to one Docu # and one type. The type follows mode, so
// mode must be up to date before the call; onModeChoice relies on this.
void ReportQueryWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  node.setString(String(kGeneralReports), rc::kDocu);
  node.setString(textOf(mode ? t::kTypeReport : t::kTypeQuery), rc::kType);
}

void ReportQueryWindow::paintHeader(Event& e) {
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  const struct {
    const char* label;
    int x, y;
    bool isShown;
  } labels[] = {
      {"Input", 8, 53, mode == 0 || trimmed(windowText(help1Box)).length() > 0},
      {"From", 8, 102, mode == 1},
      {"To", 133, 102, mode == 1},
      {"Patient", 8, 123, mode == 1},
      {"Insurer", 179, 152, payerChoice == kPayerInsured},
  };
  // A label that does not apply is still drawn, but in white, so that it covers the black text an
  // earlier paint left there. The colour goes back to black afterwards for whatever is painted
  // next.
  for (const auto& l : labels) {
    dialog->textColor(l.isShown ? kBlack : kWhite);
    Point at(l.x, l.y);
    dialog->labelOut(at, l.label);
  }
  dialog->textColor(kBlack);
}

// Cancel is the only standard button. Jobs are started by the Start button, which makeFields
// places among the ordinary fields.
long ReportQueryWindow::buttonSet() { return static_cast<long>(Dialog::kCancel); }

// Describes each control by a row: its parent group's number, its own number if it is a group, its
// place within the parent, and the member that receives its window. A group's row stands before
// the rows of its children. Rows with a null handle are controls the code never addresses later.
void ReportQueryWindow::makeFields(Array& fields) {
  CallBack none;
  const long plain = Field::kindNone;
  const long radioBox = static_cast<long>(Field::kindNone) | static_cast<long>(Field::flagRegionFocus);
  // The insurer edits start disabled because the first payer is the ministry. onPayerChoice and
  // enableReportInputs enable them when Insured is chosen.
  const long insurer = static_cast<long>(kInsurerLookUp | Field::flagAutoLookUp | Field::flagDisabled | Field::kindNone);
  const struct {
    ClassType kind;
    int parent;
    int own;
    Rect rect;
    const char* caption;
    long style;
    unsigned long editStyle;
    Window* ReportQueryWindow::* handle;
  } rows[] = {
      {ctGroup, 0, kHelpGroup, Rect(4, 4, 340, 89), "", plain, 0, &ReportQueryWindow::helpGroup},
      {ctRecess, kHelpGroup, 0, Rect(4, 3, 331, 19), "", plain, 0, &ReportQueryWindow::help1Box},
      {ctRecess, kHelpGroup, 0, Rect(4, 25, 331, 19), "", plain, 0, &ReportQueryWindow::help2Box},
      {ctNote, kHelpGroup, 0, Rect(45, 52, 294, 37), "", static_cast<long>(kDefaultsLookUp | Field::kindNone), 0,
       &ReportQueryWindow::inputNote},
      {ctGroup, 0, kDateGroup, Rect(4, 96, 230, 47), "", plain, 0, nullptr},
      {ctEditDate, kDateGroup, 0, Rect(45, 3, 80, 19), "", static_cast<long>(kCalendarLookUp | Field::kindNone), 0,
       &ReportQueryWindow::fromDate},
      {ctEditDate, kDateGroup, 0, Rect(146, 3, 80, 19), "", static_cast<long>(kCalendarLookUp | Field::kindNone), 0,
       &ReportQueryWindow::toDate},
      {ctEdit, kDateGroup, 0, Rect(45, 25, 98, 19), "", static_cast<long>(kPatientLookUp | Field::kindNone),
       ES_AUTOHSCROLL, &ReportQueryWindow::surnameEdit},
      {ctEdit, kDateGroup, 0, Rect(146, 25, 80, 19), "", static_cast<long>(kPatientLookUp | Field::kindNone),
       ES_AUTOHSCROLL, &ReportQueryWindow::firstNameEdit},
      {ctGroup, 0, kPayerGroup, Rect(4, 146, 168, 25), "", radioBox, 0, &ReportQueryWindow::payerGroup},
      {ctRadioButton, kPayerGroup, 0, Rect(4, 6, 53, 17), "HCP ...", plain, 0, &ReportQueryWindow::ministryRadio},
      {ctRadioButton, kPayerGroup, 0, Rect(57, 6, 53, 17), "Private", plain, 0, &ReportQueryWindow::privateRadio},
      {ctRadioButton, kPayerGroup, 0, Rect(110, 6, 53, 17), "Insured", plain, 0, &ReportQueryWindow::insuredRadio},
      {ctGroup, 0, kInsurerGroup, Rect(175, 146, 169, 25), "", plain, 0, &ReportQueryWindow::insurerGroup},
      {ctEdit, kInsurerGroup, 0, Rect(40, 3, 38, 19), "", insurer, ES_AUTOHSCROLL,
       &ReportQueryWindow::insurerCodeEdit},
      {ctEdit, kInsurerGroup, 0, Rect(81, 3, 84, 19), "", insurer, ES_AUTOHSCROLL,
       &ReportQueryWindow::insurerNameEdit},
      {ctGroup, 0, kStartGroup, Rect(237, 96, 107, 47), "", plain, 0, nullptr},
      {ctPushButton, kStartGroup, 0, Rect(3, 3, 100, 19), "Start", plain, 0, &ReportQueryWindow::startButton},
      {ctRecess, kStartGroup, 0, Rect(3, 25, 100, 19), "", plain, 0, &ReportQueryWindow::progressBox},
      {ctPushButton, 0, 0, Rect(5, 174, 83, 20), "All Drs.", plain, 0, &ReportQueryWindow::allDoctorsButton},
      {ctPushButton, 0, 0, Rect(92, 174, 83, 20), "Clear Drs.", plain, 0, &ReportQueryWindow::clearDoctorsButton},
      {ctGroup, 0, kModeGroup, Rect(179, 174, 165, 21), "", radioBox, 0, &ReportQueryWindow::modeGroup},
      {ctRadioButton, kModeGroup, 0, Rect(4, 3, 70, 17), "Do Reports", plain, 0, nullptr},
      {ctRadioButton, kModeGroup, 0, Rect(80, 3, 70, 17), "Do Queries", plain, 0, nullptr},
  };
  for (const auto& r : rows) {
    Attr attr(nullptr, r.rect, String(r.caption), 0, static_cast<long>(r.editStyle));
    fields.insert(new Field(attr, none, r.style, 0, r.kind, r.parent, r.own, r.handle ? this : nullptr,
                            r.handle ? member(r.handle) : nullptr));
  }
  // Both lists allow several rows to be selected; selectedReports and selectedDoctors depend on
  // that to return more than one.
  const long listStyle = static_cast<long>(Table::kMultiSelect | Table::kTopTitles | Table::kFramed);
  Attr doctors(nullptr, Rect(4, 197, 340, 76), String(), 0, listStyle);
  fields.insert(new Field(doctors, none, plain, 0, ctTable, 0, 0, this, member(&ReportQueryWindow::doctorTable)));
  Attr reports(nullptr, Rect(0, 0, 340, 100), String(), 0, listStyle);
  fields.insert(new Field(reports, none, plain, 0, ctTable, 0, 0, this,
                          static_cast<Window* Object::*>(&DataDocument::gridTable)));
}

void ReportQueryWindow::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kReport))); }

void ReportQueryWindow::gridIndexNumber(int& index) { index = tag::report::kDocutype; }

void ReportQueryWindow::makeGridFields(Array& columns) {
  CallBack none;
  const struct {
    const char* caption;
    int field;
    int width;
  } spec[] = {{"Report Description", rc::kDescriptio, 258}, {"Pat.", kPatientMark, 22}, {"Dr.", kDoctorMark, 22}};
  for (const auto& c : spec) {
    Attr column(nullptr, Rect(0, 0, c.width, 19), String(c.caption));
    columns.insert(new Field(column, none, static_cast<long>(Field::kindTextAlt), c.field, ClassType(0), c.field));
  }
}

// Docu # and type carry the node flag, which ties them to the record gridNodeRecord fills.
// NEEDDOCTOR and NEEDPATIEN are linked twice: as logicals for the tests in runSelectedReports, and
// as read-only characters under the mark numbers for the narrow "Dr." and "Pat." columns.
void ReportQueryWindow::makeGridLinks(List& links) {
  constexpr long kChar = Link::linkCharacter;
  constexpr long kLogical = Link::linkLogical;
  constexpr long kNodeField = 0x10000000L | kChar;
  linkrows::add(links, {
      {rc::kKey, kChar, rc::kKey, 0, 0},
      {rc::kDocu, kNodeField, rc::kDocu, 0, 0},
      {rc::kType, kNodeField, rc::kType, 0, 1},
      {rc::kDescriptio, kChar, rc::kDescriptio, 0, 0},
      {rc::kNeeddoctor, kLogical, rc::kNeeddoctor, 0, 0},
      {rc::kNeedpatien, kLogical, rc::kNeedpatien, 0, 0},
      {rc::kHelp1, kChar, rc::kHelp1, 0, 0},
      {rc::kHelp2, kChar, rc::kHelp2, 0, 0},
      {rc::kOverride, Link::linkNumeric, rc::kOverride, 0, 0},
      {rc::kQuery, kLogical, rc::kQuery, 0, 0},
      {kDoctorMark, Link::linkReadOnly | kChar, rc::kNeeddoctor, 0, 0},
      {kPatientMark, Link::linkReadOnly | kChar, rc::kNeedpatien, 0, 0},
  });
}

std::vector<Record> ReportQueryWindow::selectedReports() { return selectedRows(gridTable, gridVue); }

std::vector<Record> ReportQueryWindow::selectedDoctors() { return selectedRows(doctorTable, doctorView); }

// Collects the needs of all chosen reports first, so one report that needs a doctor or a patient
// holds back the whole batch. Just the first problem found is shown, in the order reports,
// doctors, patient, and nothing is queued in that case.
void ReportQueryWindow::runSelectedReports(Event& e) {
  e.handled = 0;
  std::vector<Record> reports = selectedReports();
  bool needDoctor = false;
  bool needPatient = false;
  bool anyQuery = false;
  for (Record& r : reports) {
    needDoctor = needDoctor || r.getLong(rc::kNeeddoctor) != 0;
    needPatient = needPatient || r.getLong(rc::kNeedpatien) != 0;
    anyQuery = anyQuery || r.getLong(rc::kQuery) != 0;
  }
  std::vector<Record> doctors = selectedDoctors();
  int problem = 0;
  int title = 0;
  if (reports.empty()) {
    title = t::kNoReportSelection;
    problem = t::kSelectReports;
  } else if (needDoctor && doctors.empty()) {
    title = t::kRequiresDoctors;
    problem = t::kSelectDoctors;
  } else if (needPatient && patientKey.length() == 0) {
    title = t::kRequiresPatient;
    problem = t::kSelectPatient;
  }
  if (problem) {
    frame::message(problem, title, Message::kOk, frame::kExclamation, true);
    return;
  }
  // A query's text is its whole selection: only the supervisor runs one,
  // also after a Log Off while the window stayed open.
  if (anyQuery && !DocumentFrame::get().requireSupervisor()) return;
  // Drawn once, after every check has passed, so all jobs of one Start share the number. With
  // three doctors selected, one report that needs a doctor and one that does not give 3 + 1 = 4
  // jobs under the same request.
  const long requestId = DocumentFrame::get().reportQueue().newRequestId();
  for (Record& report : reports) {
    if (report.getLong(rc::kNeeddoctor) == 0) {
      Record none;
      queueReportJobs(report, none, requestId, 0);
      continue;
    }
    // With a single doctor there is just one export, so no tag is needed to tell the files apart.
    const int isPerDoctor = doctors.size() > 1;
    for (Record& doctor : doctors) queueReportJobs(report, doctor, requestId, isPerDoctor);
  }
  // Each queued job left its name in the progress box; this clears the last one until the queue
  // reports progress.
  showProgress(String());
}

// A report run for several doctors writes each doctor's export to a file
// of its own, named with the doctor's number.
void ReportQueryWindow::queueReportJobs(Record& report, Record& doctor, long requestId, int isPerDoctor) {
  String shown;
  const String firstName = trimmed(doctor.getString(dc::kFirstname));
  if (firstName.length() > 0) shown = firstName + textOf(t::kDoctorNameJoin);
  shown += trimmed(report.getString(rc::kDescriptio));
  showProgress(cut(shown, kProgressLength));

  ReportQueue& queue = DocumentFrame::get().reportQueue();
  const int isQuery = report.getLong(rc::kQuery) != 0;
  queue.addJob(report.getString(rc::kDocu), report.getString(rc::kDescriptio), static_cast<std::int32_t>(requestId),
               isQuery);
  List values(1);
  addReportParameters(values, report, doctor, isQuery);
  queue.setJobParameters(values);
  if (isPerDoctor) queue.setJobExportTag(doctor.getString(dc::kProvider));
  queue.arm();
}

// Fills the list by position, so the order within each layout matters as much as the values. The
// first match wins: a query gets just the note's text, then the Override layouts are tried, then
// NEEDPATIEN, then the general eight. A row with Override 40820 gets from, to, patient and
// provider even when NEEDPATIEN is also set.
void ReportQueryWindow::addReportParameters(List& values, Record& report, Record& doctor, int isQuery) {
  const String input = windowText(inputNote);
  if (isQuery) {
    addParameters(values, {new String(input)});
    return;
  }
  const long from = dayOf(fromDate);
  const long to = dayOf(toDate);
  const String provider = doctor.getString(dc::kProvider);
  switch (report.getLong(rc::kOverride)) {
    case kPatientRange:
      addParameters(values, {new String(patientKey), new Long(from), new Long(to)});
      return;
    case kDoctorPatient1:
    case kDoctorPatient2:
    case kDoctorPatient3:
      addParameters(values, {new Long(from), new Long(to), new String(patientKey), new String(provider)});
      return;
    case kDoctorPayer1:
    case kDoctorPayer2:
    case kDoctorPayer3:
      addParameters(values,
                    {new Long(from), new Long(to), new String(patientKey), new String(provider), new String(payerKey)});
      return;
    default:
      break;
  }
  if (report.getLong(rc::kNeedpatien) != 0) {
    addParameters(values, {new String(patientKey)});
    return;
  }
  // The fifth place is passed empty so that the doctor's key, provider and group number stay sixth
  // to eighth. For a report without a doctor those three come from a blank record.
  addParameters(values, {new Long(from), new Long(to), new String(input), new String(payerKey), new String(),
                         new String(doctor.getString(dc::kKey)), new String(provider),
                         new String(doctor.getString(dc::kGroupno))});
}

// Switches the payer. The insurer edits are emptied first, but insurerCode, insurerName and
// insurerKey are kept, so going from Insured to Private and back brings the same insurer up again
// without a new look-up.
void ReportQueryWindow::onPayerChoice(Event& e) {
  e.handled = 0;
  payerChoice = payerGroup ? payerGroup->getCheckAt() : kPayerMinistry;
  putText(insurerCodeEdit, String());
  putText(insurerNameEdit, String());
  for (Window* w : {insurerCodeEdit, insurerNameEdit}) enable(w, payerChoice == kPayerInsured);
  if (insurerGroup) insurerGroup->updateWindow(nullptr, 1, 1);
  // Repaints the dialog so that paintHeader shows or hides the "Insurer" label for the new
  // payerChoice.
  if (dialog) dialog->updateWindow(nullptr, 1, 1);
  switch (payerChoice) {
    case kPayerMinistry:
      payerKey = textOf(t::kMinistryPayer);
      return;
    case kPayerPrivate:
      payerKey = textOf(t::kPrivatePayer);
      return;
    default:
      break;
  }
  putText(insurerCodeEdit, insurerCode);
  putText(insurerNameEdit, insurerName);
  payerKey = insurerKey;
  // With no insurer picked yet, the look-up opens at once. The focus moves first because the
  // request itself names no field. The pick arrives in acceptLookUp, which then sets payerKey.
  if (insurerCode.length() == 0 && insurerCodeEdit) {
    insurerCodeEdit->setFocus();
    Event request;
    DocumentFrame::get().lookUp(request);
  }
}

// Changes the list between reports and queries. mode is set first, as both showReportHelp and
// gridNodeRecord read it. The old selection is dropped and the table goes back to its first row,
// since the rows now come from the other type.
void ReportQueryWindow::onModeChoice(Event& e) {
  e.handled = 0;
  // The radio's position and mode run opposite ways: position 0, "Do Reports", gives mode 1, and
  // position 1 gives mode 0.
  mode = modeGroup && modeGroup->getCheckAt() == kDoReports ? 1 : 0;
  showReportHelp(String(), String());
  Record node;
  int fragment = 0;
  gridNodeRecord(node, fragment);
  gridVue.body()->nodeFragment = fragment;
  gridVue.setNodeRecord(node);
  if (gridTable) {
    gridTable->clearSelectRecords();
    gridTable->doTableMove(Table::kMoveBegin);
    gridTable->updateWindow(nullptr, 1, 1);
  }
  if (dialog) dialog->updateWindow(nullptr, 1, 1);
}

void ReportQueryWindow::onReportGridClick(Event& e) {
  e.handled = 0;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  showReportHelp(row.getString(rc::kHelp1), row.getString(rc::kHelp2));
}

// Shows a report's help and decides whether the note can be used. In report mode it is enabled
// only for a row with help text, where lines of blanks count as none; in query mode it stays
// enabled, as it holds the query's text. A row without help empties the note in both modes.
void ReportQueryWindow::showReportHelp(const String& help1, const String& help2) {
  putText(help1Box, help1);
  putText(help2Box, help2);
  const bool hasHelp = trimmed(help1).length() > 0 || trimmed(help2).length() > 0;
  if (!hasHelp) putText(inputNote, String());
  enable(inputNote, mode == 0 || hasHelp);
  enableReportInputs(mode);
  if (helpGroup) helpGroup->updateWindow(nullptr, 1, 1);
}

void ReportQueryWindow::enableReportInputs(int isOn) {
  for (Window* w : {clearDoctorsButton, allDoctorsButton, payerGroup, insurerGroup, fromDate, toDate, surnameEdit,
                    firstNameEdit, ministryRadio, privateRadio, insuredRadio}) {
    enable(w, isOn);
  }
  // enableReportInputs is called on each change of row or mode, so the payer is checked again
  // here; otherwise returning to report mode would open the insurer edits for a ministry or
  // private payer.
  const int isInsurer = isOn && payerChoice == kPayerInsured;
  for (Window* w : {insurerCodeEdit, insurerNameEdit}) enable(w, isInsurer);
}

// Adds each row of the view to the selection, not just the rows in sight, then repaints once at
// the end instead of once per row.
void ReportQueryWindow::selectAllDoctors(Event& e) {
  e.handled = 0;
  if (!doctorTable) return;
  for (Record row = doctorView.goBeg(); !row.isBlank(); row = nextOf(doctorView, row)) {
    doctorTable->insertSelectRecord(row, -1);
  }
  doctorTable->updateWindow(nullptr, 1, 1);
}

void ReportQueryWindow::clearDoctorSelection(Event& e) {
  e.handled = 0;
  if (!doctorTable) return;
  doctorTable->clearSelectRecords();
  doctorTable->updateWindow(nullptr, 1, 1);
}

void ReportQueryWindow::onQueueIdle(Event& e) {
  e.handled = 0;
  showProgress(String());
  // Clearing the flag lets the next job's first progress event write its own description into the
  // caption.
  progressShown = 0;
  setCaption(textOf(t::kReportsQueriesTitle));
}

void ReportQueryWindow::onQueueProgress(Event& e) {
  e.handled = 0;
  ReportQueue& queue = DocumentFrame::get().reportQueue();
  // The caption is written on the first progress event only; later events change just the count.
  // Title and description together are cut to 45 characters.
  if (!progressShown) {
    progressShown = 1;
    setCaption(cut(textOf(t::kReportsQueriesTitle) + queue.currentDescription, kCaptionLength));
  }
  String count;
  count + static_cast<long>(queue.progress);
  showProgress(count);
}

// Repaints the box at once, so that each name shows while runSelectedReports is still busy
// queueing.
void ReportQueryWindow::showProgress(const String& shown) {
  putText(progressBox, shown);
  if (progressBox) progressBox->updateWindow(nullptr, 1, 1);
}

void ReportQueryWindow::setCaption(const String& caption) {
  if (dialog) dialog->setWindowText(caption.pText());
}
