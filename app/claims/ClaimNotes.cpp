/*
 * Edits the claim's notes and keeps their button markers and the patient's memo in step with them.
 * Each note has one index from 0 to 3, shared by the edit controls, the buttons, the record fields
 * and the default texts. A button handler passes its index to editNote, which puts the note pad's
 * text into the control and then has markNoteButtons refresh all the markers. appendClaimNote
 * works apart from the form: it changes the memo in the claim record and then in the patient's
 * row.
 */
#include <windows.h>

#include <string>

#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimTexts.h"
#include "app/claims/ClaimViews.h"
#include "app/claims/RejectionReasons.h"
#include "app/claims/rules/HistoryMemo.h"
#include "app/documents/FrameHelpers.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"

// The claim's four notes: the note buttons that edit them in a note pad,
// their markers, "Manual Review", "Error ..." and the history note's block
// in the patient's memo.

namespace {

namespace r = claimrec;

// The order must match the control and button arrays below and noteDefaults, or a marker would
// show the state of another note.
constexpr int kNoteFields[] = {r::kNote1, r::kNote2, r::kHistory, r::kReviewNote};
constexpr int kNotePadWidth = 540;
constexpr int kNotePadHeight = 400;

String trimmed(String text) {
  text.trim();
  return text;
}

std::string text(int id) { return std::string(String(id, 1).pText()); }

Window* frameWindow() {
  Window** applic = Qel::pApplic();
  return applic ? *applic : nullptr;
}

}  // namespace

void ClaimDoc::editNote(int n) {
  Window* const notes[] = {note1Edit, note2Edit, historyEdit, manualEdit};
  Window* note = notes[n];
  if (!note) return;
  const String text = showNotePad(frameWindow(), note->getWindowText(), kNotePadWidth, kNotePadHeight, true);
  note->setWindowText(text.pText());
  // The notes themselves are read from the controls; this record only backs up the error marker,
  // and is blank without a dialog.
  Record shown = dialog ? dialog->getRecord() : Record();
  markNoteButtons(1, shown);
}

void ClaimDoc::doNote1(Event& e) {
  editNote(0);
  e.handled = 0;
}
void ClaimDoc::doNote2(Event& e) {
  editNote(1);
  e.handled = 0;
}
void ClaimDoc::doHistoryNote(Event& e) {
  editNote(2);
  e.handled = 0;
}
void ClaimDoc::doManualNote(Event& e) {
  editNote(3);
  e.handled = 0;
}

void ClaimDoc::doManualReview(Event& e) {
  e.handled = 0;
  // While inBeforeShow is set, a change of the box must not open a note pad.
  if (inBeforeShow || !manualReviewBox) return;
  const int checked = manualReviewBox->getCheck();
  if (manualButton) manualButton->enableWindow(checked);
  // Clearing the box disables the button but leaves the note's text in its control.
  if (checked) editNote(3);
}

void ClaimDoc::doErrorReasons(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  Record claim = dialog->getRecord();
  showRejectionReasons(frameWindow(), claim);
}

void ClaimDoc::markNoteButtons(int fromForm, Record& claim) {
  Window* const buttons[] = {note1Button, note2Button, historyButton, manualButton};
  Window* const notes[] = {note1Edit, note2Edit, historyEdit, manualEdit};
  for (int n = 0; n < 4; ++n) {
    if (!buttons[n]) continue;
    // After an edit the controls hold the newest text; otherwise the record does. A missing
    // control counts as an empty note.
    String note = fromForm ? (notes[n] ? notes[n]->getWindowText() : String()) : claim.getString(kNoteFields[n]);
    note = trimmed(note);
    // A note that still equals its default text is treated as unwritten, so its button gets no
    // marker. Both sides are trimmed first, so spacing alone makes no difference.
    const int marked = note.length() && !(note == trimmed(noteDefaults[n]));
    buttons[n]->setWindowIndicia(marked);
  }
  if (errorButton) {
    // The open dialog's record takes precedence over the one passed in, even when fromForm is 0.
    Record shown = dialog ? dialog->getRecord() : claim;
    errorButton->setWindowIndicia(shown.getLong(r::kEdtError) ? 1 : 0);
  }
}

void ClaimDoc::appendClaimNote(Record& claim, int remove) {
  kvo::claims::HistoryBlockTexts texts{text(claimtext::kHistoryHeaderLead), text(claimtext::kHistoryDateLead),
                                       text(claimtext::kHistoryHeaderEnd), text(claimtext::kHistoryFooterRule)};
  Date claimDate(claim.getLong(r::kClaimDate));
  kvo::claims::ClaimNoteFacts facts{claim.getString(r::kClaimNo).pText(), claimDate.string().pText(),
                                    claim.getString(r::kHistory).pText()};
  bool changed = false;
  // The new memo is built from the claim's copy and later replaces the whole memo field of the
  // patient's row, so that copy has to be current when this is called.
  const std::string memo =
      kvo::claims::claimHistoryMemo(claim.getString(r::kPatientMemo).pText(), facts, texts, remove != 0, changed);
  // With no change to the block, neither the claim nor the patient's row is touched.
  if (!changed) return;
  claim.setString(String(memo.c_str()), r::kPatientMemo);
  String key = claim.getString(r::kClaimPatient);
  if (!key.length()) return;
  int found = 0;
  // The row is read first and one field of it replaced, so the patient's other columns go back as
  // they were stored. If no row is found, the claim record still keeps the new memo.
  Record patient = patientMemoVue.seek(key, found);
  if (!found) return;
  patient.setString(String(memo.c_str()), claimviews::kPatientMemoField);
  String noKey;
  patientMemoVue.write(patient, noKey);
}
