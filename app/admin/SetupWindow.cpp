/*
 * Builds the supervisor's set-up form and holds the machinery its long jobs share. The constructor
 * has the form made, then collects the check box windows, binds the buttons and prepares the
 * views. Archiving and purging run from the idle hook between startJob and finishJob, while
 * scheduled indexing runs from a timer. The flags isArchiving, isPurging and onScheduledIndexing
 * tie these together: closing, painting and the enabling of buttons depend on them. The
 * supervisor's password passes between the record and the handlers through an edit control parked
 * off the form.
 */
#include "app/admin/SetupWindow.h"

#include <windows.h>

#include "app/admin/AdminText.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/PasswordHash.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/data/Link.h"
#include "framework/services/IdleHook.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "framework/ui/Recess.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarSetupPanel = 3;
constexpr int kSideBarSetupItem = 0;
constexpr int kSupervisorGroup = 21;
constexpr int kYearEndGroup = 22;
constexpr int kArchiveGroup = 23;
constexpr int kPurgeGroup = 24;
constexpr int kPurgeDateGroup = 25;
constexpr int kIndexGroup = 26;
// Coordinates far outside the form. Controls that must exist but not show, such as the password
// edit and the idle progress texts, are parked here.
constexpr int kOff = -10000;
constexpr unsigned long kCalendarLookUp = 0x88000000UL;
constexpr long kIconExclamation = 1;

// The position of a caption is its PurgeGroup value, so the order here must follow that enum.
const char* const kPurgeCaptions[] = {"Archived Claims", "Lab Reports/Requistions", "Prescriptions", "Visits",
                                      "Patients (No Items)"};
// The position of a caption is the group number that isGroupTicked receives, so there must be one
// caption for each of the kGroupCount groups, in that order.
const char* const kIndexCaptions[] = {"Patients",
                                      "Claims/Services",
                                      "Lab Reports/Requistions",
                                      "Prescriptions",
                                      "Visits",
                                      "Doctors/Referals/Money",
                                      "Hospitals",
                                      "Fee Codes/SuperCodes",
                                      "Diagnostic/Lab Codes",
                                      "Prescription Codes",
                                      "Reports",
                                      "Mail/Schedules"};

// Field takes a pointer to a member of the base class Object. The cast holds because makeFields
// hands over this, a SetupWindow, together with the member; null means that no pointer to the
// control is kept.
Window* Object::* member(Window* SetupWindow::* m) { return m ? static_cast<Window* Object::*>(m) : nullptr; }

int ask(int textId, int titleId, int buttons, int icon, Record& answers) {
  return Message::make(textId, titleId, buttons, icon, 1, answers);
}

// Any answer other than yes counts as no.
int askYesNo(int textId, int titleId) {
  Record none;
  return ask(textId, titleId, Message::kYes | Message::kNo, Message::kQuestion, none) == Message::kAnswerYes;
}

long secondsNow() {
  Time now;
  now.dosTime(0);
  return now.seconds;
}

}  // namespace

SetupWindow::SetupWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 356, 333), text::admin::kSetupTitle, kSideBarSetupPanel, kSideBarSetupItem, initial,
                   hidden) {
  indexLogChannel = std::make_unique<Comm>();
  // This must come before the loops and bindButtons: the check box windows and the button pointers
  // they read are there only once the form has been made.
  initDocument(1);
  for (int g = 0; g < tableindexing::kGroupCount; ++g) {
    indexGroupBoxes[static_cast<std::size_t>(g)] = indexFields[g] ? indexFields[g]->pWin : nullptr;
  }
  for (int k = 0; k < kPurgeGroupCount; ++k) {
    purgeBoxes[static_cast<std::size_t>(k)] = purgeFields[k] ? purgeFields[k]->pWin : nullptr;
  }
  bindButtons();
  if (indexButton) indexButton->enableWindow(1);
  if (indexTime) {
    // The time starts at the moment of opening, so a click without changing it indexes at once:
    // opened at 36000 seconds and clicked at 36005, the set time is no longer ahead.
    indexTime->setWindowLong(secondsNow());
    indexTime->enableWindow(1);
  }
  indexTimer.callBack = CallBack(&SetupWindow::runScheduledIndexing, this, evDefault);
  if (purgeBoxes[kArchivedClaims]) purgeBoxes[kArchivedClaims]->enableWindow(0);
  makeArchiveView();
  makePurgeViews();
  setCaption();
}

SetupWindow::~SetupWindow() {
  // The timer and the idle hook both hold callbacks to this window and must let go of it before it
  // is destroyed.
  indexTimer.kill();
  if (idleJob) IdleHook::disarm(idleJob);
  idleJob = nullptr;
  if (indexLogChannel) indexLogChannel->close();
}

int SetupWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// Runs after the form is made, since the table copies the control pointers as they are at that
// moment; a control that was not made is passed over.
void SetupWindow::bindButtons() {
  const struct {
    Window* control;
    void (SetupWindow::*handler)(Event&);
  } handlers[] = {{logOffButton, &SetupWindow::logOffClicked},
                  {logOnButton, &SetupWindow::logOnClicked},
                  {passwordButton, &SetupWindow::changeSupervisorPassword},
                  {archiveButton, &SetupWindow::startArchivingClicked},
                  {purgeButton, &SetupWindow::startPurgingClicked},
                  {indexButton, &SetupWindow::startIndexingClicked}};
  for (const auto& h : handlers) {
    if (h.control) h.control->insertCallBack(CallBack(h.handler, this, evClicked));
  }
}

// The title names the data version when the version table is there.
void SetupWindow::setCaption() {
  const String path = tablePath(tbl::kVersion);
  String file = path;
  // The data directory goes in front in these two modes only; otherwise the table path is used as
  // it stands.
  if ((Qel::cbVersion == 1 || Qel::isOdbc) && Qel::pStringData) file = *Qel::pStringData + path;
  file += String(".DBF");
  // The file is looked for before the view opens the table; when it is absent the caption keeps
  // its plain title.
  if (GetFileAttributesA(file.pText()) == INVALID_FILE_ATTRIBUTES) return;
  Vue version;
  List links(1);
  links.insert(new Link(1, Link::linkCharacter, 1, 0, 0));
  List paths(1);
  paths.insert(new String(path));
  version.setLinks(links);
  version.setDataBases(paths);
  version.body()->indexNumber = 0;
  Record first = version.goBeg();
  const String title = String(text::admin::kSetupTitle, 1) + String(text::admin::kDataVersion, 1) + first.getString(1);
  if (dialog) dialog->setWindowText(title.pText());
}

// Asks about one thing only, in the order archiving, purging, scheduled indexing. A yes means
// going on with the job and marks the event handled; with no job, or any other answer, it stays at
// 0.
void SetupWindow::okClose(Event& e) {
  e.handled = 0;
  int textId = 0;
  int titleId = 0;
  if (isArchiving) {
    textId = text::admin::kContinueArchiving;
    titleId = text::admin::kArchivingInProgress;
  } else if (isPurging) {
    textId = text::admin::kContinuePurging;
    titleId = text::admin::kPurgingInProgress;
  } else if (onScheduledIndexing) {
    textId = text::admin::kContinueIndexing;
    titleId = text::admin::kIndexingScheduled;
  }
  if (!textId) return;
  callAttention();
  if (askYesNo(textId, titleId)) e.handled = 1;
}

void SetupWindow::writeRecord(Event& e) {
  e.handled = 0;
  // While a run is armed the index controls stay disabled, so that a save does not let a second
  // one be armed.
  if (onScheduledIndexing) return;
  if (indexButton) indexButton->enableWindow(1);
  if (indexTime) indexTime->enableWindow(1);
}

void SetupWindow::validateRecord(Event& e) {
  DocumentFrame::get().reloadSetup();
  e.handled = 0;
}

void SetupWindow::paintHeader(Event& e) {
  if (e.modifier == 1) {
    const String yearEnd(text::admin::kYearEndLabel, 1);
    const String ending(text::admin::kEndingDateLabel, 1);
    Point year(18, 60);
    dialog->textOut(year, yearEnd.pText());
    // The label is left out while the job runs because showProgress puts the progress text in its
    // place.
    if (!isArchiving) {
      // Labels are placed in form coordinates but the date fields in group coordinates: the
      // archive group begins at 82 and its date at 23, so the field is at 105 and the label 3
      // lower, at 108. The purge label follows in the same way from 256 and 3.
      Point archiveAt(18, 108);
      dialog->textOut(archiveAt, ending.pText());
    }
    if (!isPurging) {
      Point purgeAt(18, 262);
      dialog->textOut(purgeAt, ending.pText());
    }
  }
  e.handled = 0;
}

long SetupWindow::buttonSet() { return static_cast<long>(Dialog::kOk | Dialog::kCancel | Dialog::kSave); }

void SetupWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kSetup))); }

void SetupWindow::makeFields(Array& fields) {
  CallBack none;
  // A group passes its number as ownGroup and its children name it as inGroup, with positions
  // counted from the group's corner. Of the controls made through add, the password and the
  // year-end date alone pass a record field; these are the two that the operator's changes are
  // saved from.
  auto add = [&](const Rect& r, const char* caption, ClassType kind, int inGroup, int ownGroup,
                 Window* SetupWindow::* m, long style = Field::kindNone, int field = 0, long attrStyle = 0) {
    Attr attr(nullptr, r, String(caption), 0, attrStyle);
    fields.insert(new Field(attr, none, style, field, kind, inGroup, ownGroup, this, member(m)));
  };
  const long dateStyle = static_cast<long>(kCalendarLookUp | Field::kindNone);
  add(Rect(kOff, kOff, 0, 0), "", ctEdit, 0, 0, &SetupWindow::passwordEdit, Field::kindText | Field::flagDisabled,
      kPassword);
  add(Rect(4, 4, 342, 47), "", ctGroup, 0, kSupervisorGroup, nullptr);
  add(Rect(121, 4, 100, 17), "Supervisor", ctRecess, kSupervisorGroup, 0, nullptr);
  add(Rect(4, 24, 106, 19), "Log On ...", ctPushButton, kSupervisorGroup, 0, &SetupWindow::logOnButton);
  add(Rect(118, 24, 106, 19), "Log Off", ctPushButton, kSupervisorGroup, 0, &SetupWindow::logOffButton);
  add(Rect(231, 24, 106, 19), "PassWord ...", ctPushButton, kSupervisorGroup, 0, &SetupWindow::passwordButton);
  add(Rect(4, 54, 170, 25), "", ctGroup, 0, kYearEndGroup, nullptr);
  add(Rect(84, 3, 80, 19), "", ctEditDate, kYearEndGroup, 0, nullptr, static_cast<long>(kCalendarLookUp | Field::kindDate),
      kYearEnd);
  add(Rect(4, 82, 170, 45), "", ctGroup, 0, kArchiveGroup, &SetupWindow::archiveGroup);
  add(Rect(29, 4, 110, 16), "Claim Archiving", ctRecess, kArchiveGroup, 0, nullptr);
  add(Rect(kOff, kOff, 0, 0), "", ctEdit, kArchiveGroup, 0, &SetupWindow::archiveProgress);
  add(Rect(84, 23, 80, 19), "", ctEditDate, kArchiveGroup, 0, &SetupWindow::archiveDate, dateStyle);
  add(Rect(5, 130, 168, 19), "Start Archiving ...", ctPushButton, 0, 0, &SetupWindow::archiveButton);
  add(Rect(4, 152, 170, 101), "", ctGroup, 0, kPurgeGroup, nullptr);
  add(Rect(29, 4, 110, 17), "Purging", ctRecess, kPurgeGroup, 0, nullptr);
  for (int k = 0; k < kPurgeGroupCount; ++k) {
    Attr attr(nullptr, Rect(10, 22 + 15 * k, 140, 15), String(kPurgeCaptions[k]));
    // The field is kept because its window does not exist yet; the constructor fetches it from
    // pWin later. The last box, k = 4, begins at 22 + 60 = 82 and ends at 97, inside the group's
    // height of 101.
    purgeFields[k] = new Field(attr, none, Field::kindNone, 0, ctCheckBox, kPurgeGroup, 0);
    fields.insert(purgeFields[k]);
  }
  add(Rect(4, 256, 170, 25), "", ctGroup, 0, kPurgeDateGroup, &SetupWindow::purgeDateGroup);
  add(Rect(kOff, kOff, 0, 0), "", ctEdit, kPurgeDateGroup, 0, &SetupWindow::purgeProgress);
  add(Rect(84, 3, 80, 19), "", ctEditDate, kPurgeDateGroup, 0, &SetupWindow::purgeDate, dateStyle);
  add(Rect(5, 284, 168, 19), "Start Purging ...", ctPushButton, 0, 0, &SetupWindow::purgeButton);
  add(Rect(177, 54, 169, 227), "", ctGroup, 0, kIndexGroup, nullptr);
  add(Rect(29, 4, 110, 16), "Indexing", ctRecess, kIndexGroup, 0, nullptr);
  for (int k = 0; k < tableindexing::kGroupCount; ++k) {
    // With twelve captions the last box begins at 21 + 187 = 208 and ends at 224, inside the
    // group's height of 227. A further group would need a taller frame.
    Attr attr(nullptr, Rect(10, 21 + 17 * k, 150, 16), String(kIndexCaptions[k]));
    indexFields[k] = new Field(attr, none, Field::kindNone, 0, ctCheckBox, kIndexGroup, 0);
    fields.insert(indexFields[k]);
  }
  add(Rect(178, 284, 94, 19), "Start Indexing At...", ctPushButton, 0, 0, &SetupWindow::indexButton);
  add(Rect(275, 284, 70, 19), "", ctEditTime, 0, 0, &SetupWindow::indexTime);
}

// Pairs the record fields with columns of the set-up table. The field numbers are those makeFields
// gives its controls, so a change on one side must be made on the other.
void SetupWindow::makeLinks(List& links) {
  links.insert(new Link(kKey, Link::linkCharacter | Link::linkAutoKey, col::setup::kSetupkey, 0, 0));
  links.insert(new Link(kPassword, Link::linkScrambled, col::setup::kSupervpass, 0, 0));
  links.insert(new Link(kYearEnd, Link::linkDate, col::setup::kYearend, 0, 0));
}

void SetupWindow::indexNumber(int& index) { index = tag::setup::kSetupkey; }

void SetupWindow::logOnClicked(Event& e) {
  e.handled = 0;
  // The edit's present text is passed on, so a password changed in this window counts here even
  // before it is saved.
  const String stored = passwordEdit ? passwordEdit->getWindowText() : String();
  DocumentFrame::get().checkSupervisorPassword(stored, 0);
}

void SetupWindow::logOffClicked(Event& e) {
  e.handled = 0;
  DocumentFrame::get().supervisorLogOff();
}

// Goes through confirmation, the check of the present password and two entries of the new one;
// leaving at any step keeps the old password. The result only goes into the parked edit, and
// reaches the table when the record is saved.
void SetupWindow::changeSupervisorPassword(Event& e) {
  e.handled = 0;
  Record none;
  if (ask(text::admin::kSureToChange, text::admin::kPermanentPassword, Message::kYes | Message::kNo,
          kIconExclamation, none) != Message::kAnswerYes) {
    return;
  }
  const String stored = passwordEdit ? passwordEdit->getWindowText() : String();
  if (!DocumentFrame::get().checkSupervisorPassword(stored, 1)) return;
  const int buttons = Message::kOk | Message::kCancel | Message::kHiddenAnswer;
  Record first;
  if (ask(text::admin::kNewSupervisorPassword, text::admin::kSecurity, buttons, Message::kQuestion, first) !=
      Message::kAnswerOk) {
    return;
  }
  Record second;
  if (ask(text::admin::kConfirmSupervisorPassword, text::admin::kSecurity, buttons, Message::kQuestion, second) !=
      Message::kAnswerOk) {
    return;
  }
  const String password = first.getString(0);
  // The typed answer comes back in field 0 of the record each question was given.
  if (!(password == second.getString(0))) {
    MessageBeep(0);
    Record shown;
    ask(text::admin::kPasswordRejected, text::admin::kSecurity, Message::kOk, kIconExclamation, shown);
    return;
  }
  // Two empty entries match and are kept as an empty text, without hashing.
  const String hashed = password.length() ? PasswordHash::make(password) : String();
  // An empty hash for a password that is not empty means hashing failed. Storing it would look the
  // same as having no password, so the old one stays.
  if (password.length() && !hashed.length()) return;
  if (passwordEdit) passwordEdit->setWindowText(hashed.pText() ? hashed.pText() : "");
}

long SetupWindow::archiveEndingDate() const { return archiveDate ? archiveDate->getWindowLong() : 0; }

long SetupWindow::purgeEndingDate() const { return purgeDate ? purgeDate->getWindowLong() : 0; }

// There is one idle job at a time: a job still armed is dropped before the new one takes its place
// in idleJob.
void SetupWindow::startJob(void (SetupWindow::*job)(Event&)) {
  if (idleJob) IdleHook::disarm(idleJob);
  idleJob = IdleHook::arm(CallBack(job, this, evIdle));
  Qel::onIdle = 1;
}

void SetupWindow::endJob() {
  if (idleJob) IdleHook::disarm(idleJob);
  // Cleared so that neither the destructor nor the next startJob disarms the same job twice.
  idleJob = nullptr;
}

void SetupWindow::enableJobButtons(int enable) {
  for (Window* w : {archiveButton, purgeButton}) {
    if (w) w->enableWindow(enable);
  }
  // The end of a job gives back the archive and purge buttons, but not the index controls if a
  // timed run is still armed.
  const int indexing = enable && !onScheduledIndexing;
  for (Window* w : {indexButton, indexTime}) {
    if (w) w->enableWindow(indexing);
  }
}

// While a job runs its progress text takes the place of its ending date.
void SetupWindow::showProgress(Window* progress, Window* date, Window* box, const Rect& dateAt, int running) {
  Rect off(kOff, kOff, 0, 0);
  // The text takes the date's row but the width of the group: from 4 to 166 in a frame 170 wide.
  // Whichever control is parked is also disabled, so that it cannot take the focus.
  Rect progressAt(4, dateAt.y, 162, 19);
  Rect dateRect(dateAt);
  if (date) {
    date->moveWindow(running ? off : dateRect);
    date->enableWindow(running ? 0 : 1);
  }
  if (progress) {
    progress->moveWindow(running ? progressAt : off);
    progress->enableWindow(running);
  }
  if (box) box->updateWindow(nullptr, 1, 1);
  // The ending-date label is drawn by paintHeader and not by a control, so the form itself is
  // repainted too. The flag for the job must hold its new value by then.
  if (dialog) dialog->updateWindow(nullptr, 1, 0);
}

// The job is disarmed before the message opens, so that idle time during the message does not call
// it again. The flags isArchiving and isPurging are left as they are.
void SetupWindow::finishJob(int anyDone, int doneTextId, int noneTextId, int titleId) {
  endJob();
  enableJobButtons(1);
  callAttention();
  Record none;
  ask(anyDone ? doneTextId : noneTextId, titleId, Message::kOk, Message::kInformation, none);
}

Record SetupWindow::doctorNode() {
  Record doctor = DocumentFrame::get().doctorRecord();
  Record node;
  node.setString(doctor.getString(0), 29);
  return node;
}

// A group number out of range, or a box that was not made, counts as not ticked.
int SetupWindow::isGroupTicked(int group) {
  Window* box = group >= 0 && group < tableindexing::kGroupCount ? indexGroupBoxes[static_cast<std::size_t>(group)]
                                                                 : nullptr;
  return box && box->getCheck() ? 1 : 0;
}

void SetupWindow::writeLog(const String& line) {
  // Lines are dropped while the channel is closed. It is opened for the timed run, so indexing at
  // once leaves no log, and a printer that cannot be opened does not stop the run.
  if (!indexLogChannel || !indexLogChannel->isOpen()) return;
  String text(line);
  indexLogChannel->write(text, 1);
}
