/*
 * Runs the report window: it picks the index and key for the chosen walk, shows each report with
 * its laboratory's logo and moves its read state forward. mode and kind steer both nodeRecord()
 * and indexNumber(), which must agree. Before a record is shown the logo is loaded; afterwards an
 * unread report is marked through writeReadState(), the same path Archive uses. The ok... methods
 * answer through e.handled, where 1 allows the action and 0 refuses it.
 */
#include "app/clinical/LabReportDoc.h"

#include <windows.h>

#include "app/clinical/LabReportNames.h"
#include "app/clinical/LabReportViews.h"
#include "app/clinical/LabTexts.h"
#include "app/clinical/rules/LabReportStates.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "plugins/lab/LabReportLayout.h"
#include "schema/Columns.h"

using labreportnames::letterText;

namespace {

namespace r = labrep;

constexpr int kWidth = 520;
constexpr int kHeight = 400;
constexpr int kSideBarPatientPanel = 2;
constexpr int kNoSideBarItem = -1;
constexpr int kInset = 2;
constexpr int kZoomMargin = 20;

// Both the pointer and what it points to can be null, so both are checked.
Window* applicWindow() {
  Window** applic = Qel::pApplic();
  return applic ? *applic : nullptr;
}

}  // namespace

LabReportDoc::LabReportDoc(int walk, int listKind, Record& initial, int hiddenFlag)
    : PatientDoc(Rect(0, 0, kWidth, kHeight), labtext::kReportTitle, kSideBarPatientPanel, kNoSideBarItem, initial,
                 hiddenFlag),
      mode(walk),
      kind(listKind) {
  // The state view is opened before the document is set up, because showing a report can already
  // write through it.
  labreportviews::openReadStates(readStateVue);
  // In the constructor's body virtual calls reach this class's overrides, and mode and kind are
  // already set for them. The zoom button is among the form's fields, so its callback can only be
  // attached after this call.
  initDocument(1);
  openProvinceView();
  if (zoomButton) zoomButton->insertCallBack(CallBack(&LabReportDoc::zoomReportText, this, evClicked));
  placeWindow();
  afterCreate();
}

LabReportDoc::~LabReportDoc() { logo->release(); }

int LabReportDoc::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void LabReportDoc::placeWindow() {
  if (!dialog || Qel::isMdiChildMaximized()) return;
  Window** client = Qel::pMdiClient();
  if (!client || !*client) return;
  const Rect area = (*client)->getClientRect();
  // A client area of 800 by 600 at 0, 0 gives a window at 2, 2 of 796 by 596.
  Rect place(static_cast<std::int16_t>(area.x + kInset), static_cast<std::int16_t>(area.y + kInset),
             static_cast<std::int16_t>(area.width - 2 * kInset), static_cast<std::int16_t>(area.height - 2 * kInset));
  dialog->moveWindow(place);
  dialog->setRectInitial(place);
}

char LabReportDoc::shownReadState() { return labreportnames::letterOf(getRecord().getString(r::kReadState)); }

char LabReportDoc::shownPriority() { return labreportnames::letterOf(getRecord().getString(r::kPriority)); }

List LabReportDoc::reportRecords() {
  return patientReportRecords(r::kPatient, r::kKey);
}

// Fills the key fields that limit the walk and names the node group they belong to. The fields set
// here must match the links carrying that node in makeLinks(), and the index chosen in
// indexNumber(). The window title is set along the way, as it depends on the same mode.
void LabReportDoc::nodeRecord(Record& node, int& fragment) {
  const String provider = DocumentFrame::get().doctorRecord().getString(logondoctor::kProvider);
  int suffix = labtext::kByDoctor;
  switch (mode) {
    case kByPatient:
      fragment = labreportnode::kPatient;
      node.setString(initialRecord.getString(patientheader::kPatientKey), r::kPatient);
      suffix = labtext::kByPatient;
      break;
    case kByStatus: {
      const char letter = kvo::clinical::reportKindLetter(kind);
      node.setString(provider, r::kProvider);
      // A list kind stands for either a priority or a read state; the letter goes into the
      // matching field, next to the provider.
      if (kvo::clinical::isPriorityKind(kind)) {
        fragment = labreportnode::kPriority;
        node.setString(letterText(letter), r::kPriority);
      } else {
        fragment = labreportnode::kReadState;
        node.setString(letterText(letter), r::kReadState);
      }
      suffix = labtext::kByStatus;
      break;
    }
    // Any mode other than the two above walks by the logged-on doctor's provider number.
    default:
      fragment = labreportnode::kProvider;
      node.setString(provider, r::kProvider);
      break;
  }
  String title(labtext::kReportTitle, 1);
  title += String(suffix, 1);
  if (dialog) dialog->setWindowText(title.pText());
}

void LabReportDoc::indexNumber(int& index) {
  switch (mode) {
    case kByPatient: index = tag::labrepor::kPatient; break;
    case kByStatus:
      index = kvo::clinical::isPriorityKind(kind) ? tag::labrepor::kPriority : tag::labrepor::kRead;
      break;
    default: index = tag::labrepor::kProvider; break;
  }
}

void LabReportDoc::loadLabLogo() {
  if (!textViewer) return;
  // Without a plug-in this is an empty bitmap, which is still passed on so that the previous
  // laboratory's logo is not kept.
  BitMap shown = logo->logoOf(getRecord().getString(r::kPlugin));
  Rect place;
  textViewer->setBitMap(shown, place);
}

void LabReportDoc::writeReadState(char readState) {
  if (!dialog) return;
  Record rec = dialog->getRecord();
  rec.setString(letterText(readState), r::kReadState);
  rec.setLong(Date().today().dayNumber, r::kStateDate);
  Time now;
  rec.setLong(now.dosTime(0).seconds, r::kStateTime);
  String noKey;
  Record written = readStateVue.write(rec, noKey);
  // A blank result means the write did not go through, so the window keeps showing the old state.
  if (written.isBlank()) return;
  // The cross-reference row's state comes back from the write and is copied over, so that the
  // record shown again carries both states.
  rec.setString(written.getString(r::kCrossReadState), r::kCrossReadState);
  dialog->setRecord(rec, 1, 1, 0, 0);
}

void LabReportDoc::markReportRead() {
  // Only the unread state is moved on, so showing the report again after the write does not write
  // a second time, and an archived report keeps its state.
  if (shownReadState() != labreadstate::kUnread) return;
  writeReadState(labreadstate::kUnprinted);
}

void LabReportDoc::beforeShowRecord(Event& e) {
  e.handled = 0;
  loadLabLogo();
}

void LabReportDoc::afterShowRecord(Event& e) {
  e.handled = 0;
  markReportRead();
}

void LabReportDoc::archive(Event& e) {
  e.handled = 1;
  if (getRecord().isBlank() || shownReadState() == labreadstate::kArchived) return;
  writeReadState(labreadstate::kArchived);
}

void LabReportDoc::cpp(Event& e) { e.handled = 1; }

void LabReportDoc::okArchive(Event& e) {
  e.handled = !getRecord().getString(r::kKey).length() || shownReadState() == labreadstate::kArchived ? 0 : 1;
}

void LabReportDoc::okCpp(Event& e) { e.handled = 1; }

void LabReportDoc::okSave(Event& e) { e.handled = 0; }

// With no report shown the answer is 1 without any check, and an archived report is refused before
// a password is considered. Otherwise an accepted supervisor is enough; only without one is the
// password of the report's doctor checked.
void LabReportDoc::okEdit(Event& e) {
  Record rec = getRecord();
  if (!rec.getString(r::kKey).length()) {
    e.handled = 1;
    return;
  }
  if (shownReadState() == labreadstate::kArchived) {
    e.handled = 0;
    return;
  }
  DocumentFrame& frame = DocumentFrame::get();
  e.handled = frame.isSupervisorAccepted() || frame.checkDoctorPassword(rec.getString(r::kDoctor), 0) ? 1 : 0;
}

void LabReportDoc::refreshButtons(Event& e) { e.handled = getRecord().getLong(r::kCpp) ? 1 : 0; }

void LabReportDoc::okClose(Event& e) {
  e.handled = 0;
  if (!dialog || !Qel::isMdiChildMaximized()) return;
  Window** client = Qel::pMdiClient();
  // A maximized window is brought back to normal size first, through the MDI client, which is the
  // window that handles this message.
  if (client && *client) SendMessageA((*client)->hwnd(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(dialog->hwnd()), 0);
}

void LabReportDoc::statusText(Event& e) {
  e.handled = 0;
  Record rec = getRecord();
  String text = labreportnames::prioritySuffix(rec.getString(r::kPriority));
  text += labreportnames::readStateSuffix(rec.getString(r::kReadState));
  if (dialog) dialog->setWindowTextSuffix(text.pText());
}

void LabReportDoc::find(Event& e) {
  // The focus goes to the report number before the inherited search starts.
  if (numberEdit) numberEdit->setFocus();
  DataDocument::find(e);
}

void LabReportDoc::zoomReportText(Event& e) {
  e.handled = 0;
  Window* frame = applicWindow();
  if (!frame) return;
  const Rect area = frame->getWindowRect();
  // The size follows the program's window: at 1024 by 768 the note pad gets 1004 by 748.
  showNotePad(frame, getRecord().getString(r::kText), area.width - kZoomMargin, area.height - kZoomMargin, false);
}
