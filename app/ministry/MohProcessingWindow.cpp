/*
 * Lets the user choose doctors and one kind of run, then hands the work to batchEngine. The start
 * button leads through the selection check and the indexing gate; after that the controls are read
 * into options and settings, the run buttons are disabled and the engine is started. The engine is
 * given this window when it is constructed, and the later methods serve a run: they log lines,
 * show messages, queue reports and give the buttons back. Which controls are enabled depends on
 * the marked doctors and on the Bill Claims box, so both are evaluated again after each change.
 */
#include "app/ministry/MohProcessingWindow.h"

#include <windows.h>

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/RecordGrid.h"
#include "app/documents/ReportQueue.h"
#include "app/documents/SetupLayout.h"
#include "app/documents/StringIds.h"
#include "app/ministry/FrameDataFolder.h"
#include "app/ministry/MinistryText.h"
#include "app/ministry/RaDiskette.h"
#include "app/reference/ContextReports.h"
#include "app/reference/LookUpFrameHost.h"
#include "app/reference/LookUpHost.h"
#include "framework/core/CallBack.h"
#include "framework/core/Clock.h"
#include "framework/core/Date.h"
#include "framework/core/Dictionary.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarPanel = 6;
constexpr int kSideBarItem = 0;
constexpr int kLogGroup = 21;
constexpr int kDriveGroup = 22;
constexpr int kBillingGroup = 23;
constexpr int kKindGroup = 25;
constexpr unsigned long kCalendarLookUp = 0x88000000UL;
constexpr int kButtonOk = 8;
constexpr int kIconStop = 4;
// Least time in milliseconds between two paints of the progress list while lines are coming in.
constexpr DWORD kLogPaintMs = 100;

using F = ClaimBatchEngine::DoctorField;

// Casts to the base member pointer that Field takes; it fits only an object of this class, so
// makeFields hands over this as well.
Window* Object::* member(Window* MohProcessingWindow::* m) { return static_cast<Window* Object::*>(m); }

String text(int id) { return String(id, 1); }

void enable(Window* w, int isOn) {
  if (w) w->enableWindow(isOn);
}

// A control that was not created counts as not checked.
int isChecked(Window* w) { return w && w->getCheck(); }

}  // namespace

MohProcessingWindow::MohProcessingWindow(Record& initial, int isHidden)
    : DataDocument(Rect(0, 0, 354, 331), ministrytext::kWindowTitle, kSideBarPanel, kSideBarItem, initial, isHidden),
      batchEngine(*this) {
  // The listeners below are attached to controls, which must exist by then; a null one is skipped.
  initDocument(1);
  struct Listener {
    Window* control;
    void (MohProcessingWindow::*handler)(Event&);
    CallBackEvent event;
  } listeners[] = {
      {clearAllButton, &MohProcessingWindow::clearAllDoctors, evClicked},
      {copyRaButton, &MohProcessingWindow::copyRaDiskette, evClicked},
      {selectAllButton, &MohProcessingWindow::selectAllDoctors, evClicked},
      {startButton, &MohProcessingWindow::startMohProcessing, evClicked},
      {billClaimsBox, &MohProcessingWindow::billClaimsClicked, evClicked},
      {gridTable, &MohProcessingWindow::doctorListClicked, evLButtonDown},
      {gridTable, &MohProcessingWindow::doctorListClicked, evRButtonDown},
  };
  for (const Listener& l : listeners) {
    if (l.control) l.control->insertCallBack(CallBack(l.handler, this, l.event));
  }
  // No click has happened yet, so both refreshes are called once by hand to bring the enabled
  // states in line with the empty selection and the check boxes.
  refreshDiskControls();
  Event none;
  billClaimsClicked(none);
}

MohProcessingWindow::~MohProcessingWindow() = default;

int MohProcessingWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

List MohProcessingWindow::reportRecords() {
  List records(1);
  // The key belongs to the engine's run, so the answer is only as current as the engine's last
  // value.
  records.insert(new String(batchEngine.reportKey));
  return records;
}

void MohProcessingWindow::okClose(Event& e) {
  // A run between its steps still has files to finish and claims to mark:
  // closing now would send claims that stay unmarked.
  if (batchEngine.isRunning() || batchEngine.isWriting()) {
    MessageBeep(0);
    e.handled = 1;
    return;
  }
  e.handled = 0;
}

// Draws the labels that have no control of their own. A label whose controls are disabled is drawn
// in white instead of being left out, and the colour is set back to black at the end.
void MohProcessingWindow::paintHeader(Event& e) {
  if (e.modifier == 1) {
    Record blank;
    const long black = 0;
    const long white = 0xFFFFFF;
    // A blank record asks about the whole selection, so one marked diskette doctor is enough for a
    // black label.
    dialog->textColor(isDisketteBilling(blank) ? black : white);
    Point drive(9, 80);
    dialog->labelOut(drive, "Drive");
    dialog->textColor(isChecked(billClaimsBox) ? black : white);
    Point from(12, 128);
    dialog->labelOut(from, "Rebill Batched Claims From");
    Point to(237, 128);
    dialog->labelOut(to, "To");
    dialog->textColor(black);
  }
  e.handled = 0;
}

Rect MohProcessingWindow::gridInsets() { return Rect(-4, 173, 6, 176); }

long MohProcessingWindow::buttonSet() { return static_cast<long>(Dialog::kCancel); }

// Controls within a group are placed relative to it: Bill Claims at (5, 6) in the group at (61,
// 72) stands near (66, 78) in the window. The labels in paintHeader use window positions, so
// moving a group means moving its label there too.
void MohProcessingWindow::makeFields(Array& fields) {
  CallBack none;
  auto add = [&](const Rect& r, const char* caption, ClassType kind, int inGroup, int ownGroup,
                 Window* MohProcessingWindow::* m, long style = Field::kindNone, long attrStyle = 0) {
    Attr attr(nullptr, r, String(caption), 0, attrStyle);
    fields.insert(new Field(attr, none, style, 0, kind, inGroup, ownGroup, this, m ? member(m) : nullptr));
  };
  add(Rect(4, 4, 340, 65), "", ctGroup, 0, kLogGroup, nullptr);
  // The box takes no selection, as it only shows the log; its lines come from appendProgressLine.
  add(Rect(3, 3, 334, 59), "", ctListBox, kLogGroup, 0, &MohProcessingWindow::progressBox, Field::kindNone,
      WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL);
  add(Rect(4, 72, 54, 29), "", ctGroup, 0, kDriveGroup, &MohProcessingWindow::driveGroup);
  add(Rect(33, 5, 17, 19), "", ctEdit, kDriveGroup, 0, &MohProcessingWindow::driveEdit, Field::kindNone,
      ES_UPPERCASE);
  add(Rect(61, 72, 239, 29), "", ctGroup, 0, kBillingGroup, nullptr);
  add(Rect(5, 6, 70, 17), "Bill Claims ", ctCheckBox, kBillingGroup, 0, &MohProcessingWindow::billClaimsBox);
  add(Rect(77, 6, 70, 17), "Write Disk", ctCheckBox, kBillingGroup, 0, &MohProcessingWindow::writeDiskBox);
  add(Rect(151, 6, 85, 17), "Process R.A.", ctCheckBox, kBillingGroup, 0, &MohProcessingWindow::processRaBox);
  add(Rect(303, 72, 39, 29), "Start", ctPushButton, 0, 0, &MohProcessingWindow::startButton);
  add(Rect(4, 104, 340, 43), "", ctGroup, 0, kKindGroup, nullptr);
  add(Rect(6, 3, 160, 17), "Completed/Corrected Claims", ctCheckBox, kKindGroup, 0,
      &MohProcessingWindow::completedBox);
  add(Rect(214, 3, 124, 17), "Rebill Batched Claims", ctCheckBox, kKindGroup, 0, &MohProcessingWindow::rebillBox);
  add(Rect(146, 21, 81, 19), "", ctEditDate, kKindGroup, 0, &MohProcessingWindow::rebillFrom,
      static_cast<long>(kCalendarLookUp | Field::kindNone));
  add(Rect(255, 21, 81, 19), "", ctEditDate, kKindGroup, 0, &MohProcessingWindow::rebillTo,
      static_cast<long>(kCalendarLookUp | Field::kindNone));
  add(Rect(5, 150, 109, 20), "Select All Doctors", ctPushButton, 0, 0, &MohProcessingWindow::selectAllButton);
  add(Rect(119, 150, 109, 20), "Clear All Doctors", ctPushButton, 0, 0, &MohProcessingWindow::clearAllButton);
  add(Rect(233, 150, 109, 20), "Copy R.A. Diskette", ctPushButton, 0, 0, &MohProcessingWindow::copyRaButton);
  addRecordGrid(fields, this, Rect(0, 0, 330, 140), Table::kMultiSelect | Table::kTopTitles | Table::kFramed,
                Field::kindNone);
}

void MohProcessingWindow::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kDoctor))); }

void MohProcessingWindow::gridIndexNumber(int& index) { index = tag::doctor::kGroup; }

void MohProcessingWindow::makeGridFields(Array& columns) {
  CallBack none;
  const struct {
    const char* caption;
    int field;
    int width;
  } spec[] = {{"Surname", F::kSurname, 110}, {"First", F::kFirstName, 92}, {"Alias", F::kAlias, 35},
              {"Group", F::kGroup, 40},      {"Sp.", F::kSpecialty, 20}};
  for (const auto& c : spec) {
    Attr column(nullptr, Rect(0, 0, c.width, 19), String(c.caption));
    columns.insert(new Field(column, none, static_cast<long>(Field::kindTextAlt), c.field, ClassType(0), c.field));
  }
}

// Links more fields than the grid shows. The marked rows are passed to the engine as they are, so
// provider, payee, operator number and the like must be loaded here although they have no column.
void MohProcessingWindow::makeGridLinks(List& links) {
  namespace dc = col::doctor;
  constexpr long kShown = Link::linkReadOnly | Link::linkCharacter;
  links.insert(new Link(F::kKey, Link::linkCharacter, dc::kKey, 0, 0));
  const struct {
    int field;
    int column;
  } shown[] = {{F::kSurname, dc::kSurname}, {F::kFirstName, dc::kFirstname}, {F::kProvider, dc::kProvider},
               {F::kGroup, dc::kGroupno},   {F::kSpecialty, dc::kSpecialty}, {F::kAlias, dc::kAlias},
               {F::kOfficeCode, dc::kMohoffice}, {F::kPayee, dc::kPayee},   {F::kOperatorNo, dc::kOperno},
               {F::kLocation, dc::kLocation}};
  // The doctor's data is linked read-only, as this window only reads it.
  for (const auto& s : shown) links.insert(new Link(s.field, kShown, s.column, 0, 0));
  links.insert(new Link(F::kNoRas, Link::linkReadOnly | Link::linkLogical, dc::kNoras, 0, 0));
}

// A blank row or a missing grid is never selected; otherwise the row is looked up among the grid's
// marks.
int MohProcessingWindow::isGridSelected(Record& row) {
  if (!gridTable || row.isBlank()) return 0;
  Dictionary selection = gridTable->getSelectRecords();
  return selection.lookupAssoc(&row) != nullptr;
}

// Goes through the grid from its first row, so the doctors reach the engine in grid order and not
// in the order they were marked.
std::vector<Record> MohProcessingWindow::selectedDoctors() {
  std::vector<Record> doctors;
  Record row = gridVue.goBeg();
  while (!row.isBlank()) {
    if (isGridSelected(row)) doctors.push_back(row);
    int n = 1;
    row = gridVue.goOffSet(row, n, 0);
    // The count comes back through the reference; 0 means no step was made, and without this test
    // the walk might not end.
    if (n == 0) break;
  }
  return doctors;
}

// With a doctor it answers for that one alone; with a blank record it answers 1 as soon as one
// marked doctor qualifies, and 0 when none is marked.
int MohProcessingWindow::isDisketteBilling(Record& doctor) {
  if (!doctor.isBlank()) return ClaimBatchEngine::isDisketteBilling(doctor);
  for (Record& d : selectedDoctors()) {
    if (ClaimBatchEngine::isDisketteBilling(d)) return 1;
  }
  return 0;
}

// Has to run after each change of the marks. It writes the drive letter anew each time, "A" or
// nothing, and repaints so that the "Drive" label changes colour with the box.
void MohProcessingWindow::refreshDiskControls() {
  Record blank;
  const int isDiskette = isDisketteBilling(blank);
  if (driveEdit) driveEdit->setWindowText(isDiskette ? "A" : "");
  enable(driveEdit, isDiskette);
  enable(writeDiskBox, isDiskette);
  if (driveGroup) driveGroup->updateWindow(nullptr, 1, 1);
  if (dialog) dialog->updateWindow(nullptr, 1, 1);
}

// The kind boxes and the rebill dates matter only when billing, so they follow the Bill Claims
// box. The repaint lets paintHeader recolour the date labels.
void MohProcessingWindow::billClaimsClicked(Event& e) {
  const int isBilling = isChecked(billClaimsBox);
  for (Window* w : {completedBox, rebillBox, rebillFrom, rebillTo}) enable(w, isBilling);
  if (dialog) dialog->updateWindow(nullptr, 1, 1);
  e.handled = 0;
}

void MohProcessingWindow::selectAllDoctors(Event& e) {
  if (gridTable) {
    Record row = gridVue.goBeg();
    while (!row.isBlank()) {
      // Each row is marked one by one; the grid is redrawn once after the loop.
      gridTable->insertSelectRecord(row, -1);
      int n = 1;
      row = gridVue.goOffSet(row, n, 0);
      if (n == 0) break;
    }
    gridTable->updateWindow(nullptr, 1, 1);
  }
  // Marks set by code do not pass through doctorListClicked, so the disk controls are refreshed
  // here.
  refreshDiskControls();
  e.handled = 0;
}

void MohProcessingWindow::clearAllDoctors(Event& e) {
  if (gridTable) {
    gridTable->clearSelectRecords();
    gridTable->updateWindow(nullptr, 1, 1);
  }
  refreshDiskControls();
  e.handled = 0;
}

void MohProcessingWindow::copyRaDiskette(Event& e) {
  e.handled = 0;
  // Refused while the engine runs, in addition to the button being disabled by then.
  if (batchEngine.isRunning()) return;
  RaDiskette diskette(dataDirectory().pText());
  diskette.copyRaDiskette();
}

void MohProcessingWindow::doctorListClicked(Event& e) {
  refreshDiskControls();
  e.handled = 0;
}

// Only the four buttons are locked during a run. The check boxes and dates can stay as they are,
// because startMohProcessing has already read them into the options.
void MohProcessingWindow::enableRunButtons(int isOn) {
  for (Window* w : {clearAllButton, copyRaButton, selectAllButton, startButton}) enable(w, isOn);
  if (isOn) {
    Event none;
    // When the buttons come back, the billing controls are set again from the current state of the
    // Bill Claims box.
    billClaimsClicked(none);
  }
}

// Answers 1 when the choice makes sense, otherwise shows one message and answers 0. Remittance
// needs exactly one doctor, billing at least one, and the two cannot be combined.
int MohProcessingWindow::checkMohSelection(int count) {
  const int isBilling = isChecked(billClaimsBox);
  const int isRa = isChecked(processRaBox);
  int problem = 0;
  if (isRa && isBilling) {
    problem = ministrytext::kSelectNotBoth;
  } else if (isRa) {
    if (count != 1) problem = ministrytext::kSelectOneDoctor;
  } else if (isBilling) {
    if (count == 0) {
      // Equal states mean both kinds are checked or neither is; billing needs exactly one of them.
      problem = ministrytext::kSelectDoctors;
    } else if (isChecked(completedBox) == isChecked(rebillBox)) {
      problem = ministrytext::kSelectOneKind;
    }
  } else {
    problem = ministrytext::kSelectWhat;
  }
  if (!problem) return 1;
  MessageBeep(0);
  showMessage(text(problem), text(ministrytext::kImproperSelection), kButtonOk, kIconStop);
  return 0;
}

// Lets the run go on only if the index is recent enough or is rebuilt now. A refusal at any point
// ends in the abort message and 0.
int MohProcessingWindow::passIndexingGate() {
  if (Qel::noIndexProcess) return 1;
  DocumentFrame& frame = DocumentFrame::get();
  Date today;
  today.today();
  // Day numbers are compared: indexed on day 500, the run passes on day 500 (difference 0) but
  // needs indexing on day 501 (difference 1).
  if (today.dayNumber - frame.setupRecord().getLong(SetupLayout::kLastIndex) < 1) return 1;
  const int yesNo = Message::kYes | Message::kNo;
  MessageBeep(0);
  // The order of the chain matters: each step runs only if the one before it succeeded, so
  // reindexAll starts only after a Yes, the supervisor check and a second Yes.
  const bool indexed =
      showMessage(text(str::kWeeklyIndexing), text(ministrytext::kIndexingRequired), yesNo, Message::kQuestion) ==
          Message::kAnswerYes &&
      frame.requireSupervisor() &&
      showMessage(text(str::kLengthyIndexing), text(str::kIndexing), yesNo, Message::kQuestion) ==
          Message::kAnswerYes &&
      frame.reindexAll();
  if (indexed) return 1;
  MessageBeep(0);
  showMessage(text(ministrytext::kAbortedWithoutIndexing), text(ministrytext::kIndexingRequired), kButtonOk,
              kIconStop);
  return 0;
}

String MohProcessingWindow::dataDirectory() { return String(kvo::ministry::frameDataFolder().c_str()); }

void MohProcessingWindow::startMohProcessing(Event& e) {
  e.handled = 0;
  if (batchEngine.isRunning()) return;
  const std::vector<Record> doctors = selectedDoctors();
  // Checked before the gate, so a wrong selection is reported without first offering a lengthy
  // reindexing.
  if (!checkMohSelection(static_cast<int>(doctors.size()))) return;
  if (!passIndexingGate()) return;
  BatchSettings settings = BatchSettings::fromIni();
  settings.dataDirectory = dataDirectory();
  // The folder may exist already; the call then fails without harm and its result is not used. The
  // name is simply appended, so the data directory must end with a backslash.
  CreateDirectoryA((settings.dataDirectory + String("REP")).pText(), nullptr);
  CreateDirectoryA((settings.dataDirectory + String("RAS")).pText(), nullptr);
  // The site number is held by pointer and may be null, in which case "0" stands in.
  settings.siteNo = Qel::pSiteNo ? *Qel::pSiteNo : String("0");
  BatchOptions options;
  options.isBillClaims = isChecked(billClaimsBox);
  options.isCompletedCorrected = isChecked(completedBox);
  options.isRebill = isChecked(rebillBox);
  // A missing date control counts as a blank date.
  options.rebillFrom = rebillFrom ? rebillFrom->getWindowLong() : static_cast<long>(Date::kBlank);
  options.rebillTo = rebillTo ? rebillTo->getWindowLong() : static_cast<long>(Date::kBlank);
  options.isProcessRa = isChecked(processRaBox);
  options.isWriteDisk = isChecked(writeDiskBox);
  options.driveLetter = driveEdit ? driveEdit->getWindowText() : String();
  // Disabled before the start, because engineStopped enables them again: in the other order, a run
  // that stopped inside start would leave the buttons disabled.
  enableRunButtons(0);
  batchEngine.start(doctors, options, settings);
}

void MohProcessingWindow::appendProgressLine(const String& line) {
  // The line is kept here even when there is no list box to show it.
  progressLog.push_back(line);
  if (!progressBox) return;
  // A run adds lines far faster than anyone reads them: the list is drawn
  // at most every tenth of a second, and when the run stops or asks.
  if (!isLogChanged) progressBox->setListRedraw(0);
  progressBox->insertList(line.pText(), -1);
  isLogChanged = 1;
  if (Clock::tickCount() - lastLogPaint >= kLogPaintMs) showProgressLog();
}

void MohProcessingWindow::showProgressLog() {
  // While the window is an icon the flag stays set and drawing stays off, so the waiting lines are
  // painted by a later call.
  if (!isLogChanged || !progressBox || (dialog && dialog->isIconic())) return;
  isLogChanged = 0;
  lastLogPaint = Clock::tickCount();
  progressBox->setListRedraw(1);
  // Scrolls to the newest line; list indexes start at 0, hence the count less 1.
  SendMessageA(progressBox->hwnd(), LB_SETTOPINDEX, static_cast<WPARAM>(progressBox->getListCnt() - 1), 0);
  // The lines were added while drawing was off, so the whole list has to be marked for repainting.
  InvalidateRect(progressBox->hwnd(), nullptr, TRUE);
}

int MohProcessingWindow::showMessage(const String& message, const String& title, int buttons, int icon) {
  Record answers;
  return Message::make(message.pText(), title.pText(), buttons, icon, 1, answers);
}

void MohProcessingWindow::callAttention() {
  // Brings the log up to date first, so that the user sees the latest lines when called.
  showProgressLog();
  DataDocument::callAttention();
}

// Paints the last lines, which may still be waiting for their tenth of a second, before the
// buttons are released.
void MohProcessingWindow::engineStopped() {
  showProgressLog();
  enableRunButtons(1);
}

// The window stays open after the run, its log there to read and scroll
// until the user closes it.
void MohProcessingWindow::endOfRun() { engineStopped(); }

std::int32_t MohProcessingWindow::newReportRequest() { return frameLookUpHost().reportQueue().newRequestId(); }

void MohProcessingWindow::queueRunReports(std::int32_t requestId, int documentNumber, const std::vector<String>& texts,
                                          const std::vector<int>& flags) {
  // Without texts the report gets the run's key from reportRecords; with texts the record list
  // stays empty and the texts carry the content.
  List records = texts.empty() ? reportRecords() : List(1);
  contextReports(frameLookUpHost(), requestId, 0, documentNumber, records, texts, flags);
}

void MohProcessingWindow::armReports() { frameLookUpHost().reportQueue().arm(); }
