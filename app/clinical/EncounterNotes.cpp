/*
 * Handles the texts a doctor keeps for the two notes, and what lookups and note pads put into the
 * form. A default text is one row found by its location, made of the note's prefix and the
 * logged-on doctor's provider number, and the description DEFAULT. defaultText reads that row,
 * putDefault writes it, and lookUpNode gives the same location to the list of choices, whose
 * chosen row comes back through acceptLookUp.
 */
#include <windows.h>

#include "app/clinical/EncounterDoc.h"
#include "app/clinical/EncounterTexts.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

// The encounter's notes: the doctor's default texts, the defaults lists of
// F9, Save Default, the zoom note pads; and the diagnosis cell's lookup.

namespace {

namespace r = encounterrec;

// These three match the top byte of the fields' styles in the form, 0x38000080 for the assessment
// note, so a style and its code have to change together.
constexpr long kAssessmentLookUp = 0x38L << 24;
constexpr long kPlanLookUp = 0x37L << 24;
constexpr long kDiagCodeLookUp = 0x24L << 24;
constexpr long kPatientLookUp = 0x20000000L;
constexpr int kLocationWidth = 10;
constexpr int kChosenText = 3;
constexpr int kChosenDescription = 2;
constexpr int kNotePadWidth = 540;
constexpr int kNotePadHeight = 400;
constexpr const char* kDefaultDescription = "DEFAULT";

Window* frameWindow() {
  Window** applic = Qel::pApplic();
  return applic ? *applic : nullptr;
}

}  // namespace

String EncounterDoc::defaultLocation(int prefixId) {
  Record doctor = DocumentFrame::get().doctorRecord();
  String location(prefixId, 1);
  location += doctor.getString(logondoctor::kProvider);
  return location;
}

String EncounterDoc::defaultText(int prefixId) {
  String key = defaultLocation(prefixId);
  // The location fills ten places of the key: one of 7 characters gets 3 blanks, and DEFAULT
  // starts at the eleventh. putDefault must build its key the same way or it would miss the row
  // read here.
  key.pad(kLocationWidth);
  key += String(kDefaultDescription);
  int found = 0;
  Record row = defaultTextVue.seek(key, found);
  return found ? row.getString(col::defaults::kText) : String();
}

int EncounterDoc::putDefault(const String& text, int prefixId) {
  const String location = defaultLocation(prefixId);
  String key(location);
  key.pad(kLocationWidth);
  key += String(kDefaultDescription);
  int found = 0;
  Record row = defaultTextVue.seek(key, found);
  // A row that was found is kept, so its other columns survive and its key sends the write back to
  // the same row; otherwise the write starts from a blank one.
  if (!found) row = Record();
  row.setString(location, col::defaults::kLocation);
  row.setString(String(kDefaultDescription), col::defaults::kDesc);
  row.setString(text, col::defaults::kText);
  String rowKey = found ? row.getString(col::defaults::kKey) : String();
  defaultTextVue.write(row, rowKey);
  return defaultTextVue.writeCode() == vcOk ? 1 : 0;
}

void EncounterDoc::lookUpNode(long lookUpCode, Record& node) {
  if (lookUpCode == kAssessmentLookUp) node.setString(defaultLocation(encountertext::kAssessmentPrefix), 0);
  if (lookUpCode == kPlanLookUp) node.setString(defaultLocation(encountertext::kPlanPrefix), 0);
  if (lookUpCode == kPatientLookUp) PatientDoc::lookUpNode(lookUpCode, node);
}

void EncounterDoc::acceptLookUp(long lookUpCode, Record& chosen) {
  if (lookUpCode == kDiagCodeLookUp && diagnosisCell) {
    // A diagnosis replaces the whole cell, while a default text is pasted into the note below,
    // leaving what the doctor has already written.
    diagnosisCell->setWindowText(chosen.getString(kChosenDescription).pText());
    return;
  }
  Window* note = lookUpCode == kAssessmentLookUp ? assessmentNote : lookUpCode == kPlanLookUp ? planNote : nullptr;
  if (!note) return;
  String text = chosen.getString(kChosenText);
  note->pasteWindowText(text);
}

void EncounterDoc::saveDefault(Event& e) {
  e.handled = 1;
  // The patient part of the form has the first say; the encounter's own fields are tried when it
  // did not take the request.
  if (savePatientDefault(0)) return;
  // Read before a message opens, since the message box takes the focus away from the field.
  Window* focus = Qel::pWinFocus;
  Record answers;
  const bool onNumber = focus && focus == visitNumberField;
  const bool onNote = focus && (focus == assessmentNote || focus == planNote);
  if (!onNumber && !onNote) {
    Message::make(encountertext::kNoDefaultField, encountertext::kNoDefaultTitle, Message::kOk, Message::kStop, 1,
                  answers);
    return;
  }
  if (Message::make(encountertext::kOverwriteDefault, encountertext::kSaveDefaultTitle, Message::kYes | Message::kNo,
                    Message::kQuestion, 1, answers) != Message::kAnswerYes) {
    return;
  }
  int stored = 0;
  if (onNumber) {
    String next = focus->getWindowText();
    next.trim();
    // The counter holds the next number to give, so it gets the one after the number in the field:
    // 1041 in the field stores 1042.
    stored = DocumentFrame::get().storeCounterText(kVisitCounter, next.increment());
  } else {
    const int prefix = focus == assessmentNote ? encountertext::kAssessmentPrefix : encountertext::kPlanPrefix;
    stored = putDefault(focus->getWindowText(), prefix);
  }
  if (!stored) MessageBeep(0);
}

void EncounterDoc::zoom(Window* note) {
  if (!note) return;
  const String text = showNotePad(frameWindow(), note->getWindowText(), kNotePadWidth, kNotePadHeight, true);
  // An unchanged text is not written back, so merely opening the pad leaves the note untouched.
  if (text == note->getWindowText()) return;
  note->setWindowText(text.pText());
}

void EncounterDoc::zoomAssessment(Event& e) {
  e.handled = 0;
  zoom(assessmentNote);
}

void EncounterDoc::zoomPlan(Event& e) {
  e.handled = 0;
  zoom(planNote);
}

// Diagnoses can be edited under the same condition as the encounter itself.
void EncounterDoc::okEditGrid(Event& e) { e.handled = static_cast<std::int16_t>(isChangeable()); }
