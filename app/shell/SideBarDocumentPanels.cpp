/*
 * Fills the patient panel and the set-up panel with buttons and opens the document belonging to
 * the one clicked. The patient panel first finds out which patient the active document shows and
 * passes that on, so that the new document opens for the same patient; set-up documents are opened
 * with an empty record. In both panels the position of a button in its table picks the document,
 * so a button table and the list or switch that answers it must keep the same order.
 */
#include <iterator>
#include <map>

#include "app/documents/DocumentFind.h"
#include "app/shell/MainFrame.h"
#include "app/shell/SideBarPanels.h"
#include "framework/core/Iter.h"
#include "framework/core/Qel.h"

namespace {

using B = SideBarPanel::Button;

// The seven positions, 0 to 6, are the cases of the switch in PatientPanel::buttonClicked; a
// button put in between shifts the cases after it.
constexpr B kPatientButtons[] = {{51, 3028}, {53, 3030}, {54, 3031}, {55, 3032}, {58, 3035}, {59, 3036}, {60, 3037}};
// Runs parallel to kSetupWindows, with 15 entries in each. The button {72, 3093}, for example, is
// at position 10 and opens doc::kPatientCodes.
constexpr B kSetupButtons[] = {{61, 3082}, {62, 3083}, {63, 3084}, {64, 3085}, {65, 3086}, {66, 3087}, {67, 3088},
                               {68, 3089}, {69, 3090}, {70, 3091}, {72, 3093}, {73, 3094}, {74, 3095}, {75, 3096},
                               {76, 3097}};

constexpr int kSetupWindows[] = {doc::kSetup,          doc::kCardReaderSetup, doc::kCommSetup,      doc::kRefreshSetup,
                                 doc::kDoctors,        doc::kReferringDoctors, doc::kHospitals,     doc::kDiagCodes,
                                 doc::kFeeCodes,       doc::kLabCodes,        doc::kPatientCodes,   doc::kAddresses,
                                 doc::kInsurers,       doc::kReportDefinitions, doc::kAccessCode};

// Documents whose own record starts with the patient key, and documents
// whose record carries it in the patient field.
constexpr int kPatientDocuments[] = {doc::kPatientInfo,   doc::kPatientInsurer, doc::kServiceList,
                                     doc::kPatientLabList, doc::kScheduleList,  doc::kPayerStatement,
                                     doc::kEncounterList};
constexpr int kPatientBoundDocuments[] = {doc::kClaim,      doc::kLabReport,   doc::kLabRequisition,
                                          doc::kCashReceipt, doc::kAppointment, doc::kEncounter};
// Where the records of the patient-bound documents hold the patient key; patientRecord moves it to
// field 0.
constexpr int kPatientKeyField = 28;

// The last open document of each of the types, in the MDI client's order.
std::map<int, FormWindow*> lastOfTypes(const int* types, std::size_t count) {
  std::map<int, FormWindow*> last;
  Window** client = Qel::pMdiClient();
  if (!client || !*client) return last;
  IterList iter;
  iter.pContainer = &(*client)->childList();
  iter.init(1);
  while (auto* w = static_cast<Window*>(iter.getpObjectPostIterate(1))) {
    auto* document = dynamic_cast<FormWindow*>(w->getpOwner());
    // Child windows that do not belong to a form document are passed over.
    if (!document) continue;
    for (std::size_t i = 0; i < count; ++i) {
      // A later window replaces an earlier one of the same type, and a type with no open document
      // gets no entry. The loop runs on after a match, so a document that answers to several of
      // the types is entered under each.
      if (document->isA(static_cast<ClassType>(types[i]))) last[types[i]] = document;
    }
  }
  return last;
}

bool isAmong(const std::map<int, FormWindow*>& documents, FormWindow* document) {
  // The map is keyed by type, so a document has to be looked for among the values.
  for (const auto& entry : documents) {
    if (entry.second == document) return true;
  }
  return false;
}

// The patient of the active document as the record a patient document is
// opened with; empty when the active document shows no patient.
Record patientRecord() {
  Record initial;
  FormWindow* active = activeDocument();
  if (!active) return initial;
  // These records already begin with the patient key, so the whole record can be handed on as it
  // is.
  if (isAmong(lastOfTypes(kPatientDocuments, std::size(kPatientDocuments)), active)) return active->getRecord();
  if (isAmong(lastOfTypes(kPatientBoundDocuments, std::size(kPatientBoundDocuments)), active)) {
    Record shown = active->getRecord();
    // Only the key is taken over: field 28 of the shown record becomes field 0 of an otherwise
    // empty one, which is where the patient documents have it.
    initial.setString(shown.getString(kPatientKeyField), 0);
  }
  return initial;
}

}  // namespace

PatientPanel::PatientPanel() { createPanel(); }
PatientPanel::~PatientPanel() = default;
int PatientPanel::screenSaveNumber() { return -4; }
void PatientPanel::makeControls(Array& controls) { makeButtons(controls, kPatientButtons, 1); }
// The opened document checks its own button when it is activated.
void PatientPanel::buttonClicked(Event&) {
  MainFrame* frame = MainFrame::instance();
  if (!frame) return;
  Record initial = patientRecord();
  DocumentOpeners& openers = frame->openers;
  // An index outside 0 to 6 opens nothing. When the active document shows no patient, the document
  // is still opened, with an empty record.
  switch (checkedIndex) {
    case 0: openers.open(doc::kPatientInfo, initial, 1, -1, 0); break;
    case 1: openers.open(doc::kPatientInsurer, initial, 1, 0, 0); break;
    case 2: openers.open(doc::kServiceList, initial); break;
    case 3: openers.open(doc::kPatientLabList, initial); break;
    case 4: openers.open(doc::kEncounterList, initial); break;
    case 5: openers.open(doc::kScheduleList, initial); break;
    case 6: openers.open(doc::kPayerStatement, initial); break;
    default: break;
  }
}

SetupPanel::SetupPanel() { createPanel(); }
SetupPanel::~SetupPanel() = default;
int SetupPanel::screenSaveNumber() { return -5; }
void SetupPanel::makeControls(Array& controls) { makeButtons(controls, kSetupButtons, 0); }
void SetupPanel::buttonClicked(Event&) {
  MainFrame* frame = MainFrame::instance();
  // The index is checked against the table before it is used: 0 to 14 pass, and a negative one
  // opens nothing.
  if (!frame || checkedIndex < 0 || checkedIndex >= static_cast<int>(std::size(kSetupWindows))) return;
  Record none;
  frame->openers.open(kSetupWindows[checkedIndex], none);
}
