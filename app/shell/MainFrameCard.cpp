/*
 * Merges the health card just read into a patient, with CardMerge deciding and the frame supplying
 * the ways to open documents.
 */
#include <windows.h>

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormWindow.h"
#include "app/shell/CardMerge.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"

void MainFrame::mergeCardIntoPatient() {
  if (!logOn.requireDoctorLogon()) return;
  if (IsIconic(hWnd)) ShowWindow(hWnd, SW_RESTORE);
  SetActiveWindow(hWnd);
  CardMerge merge(tablePath(tbl::kPatient, 0));
  merge.noNameSearch = Qel::noPatientSoundEx;
  merge.opensPatientInfo = Qel::patientInfo;
  merge.openPatientInfo = [this](Record& patient) -> FormWindow* {
    // Looked up before the opener runs, because afterwards a new document would be found too. Only
    // a document that was already open has to be moved to the patient.
    FormWindow* open = documentOfType(doc::kPatientInfo);
    FormWindow* document = openers.open(doc::kPatientInfo, patient, 0, 0, 0);
    if (document && document == open) document->gotoRecord(patient);
    return document;
  };
  merge.openClaim = [this](Record&) -> FormWindow* {
    // The claim opens on a blank record; the one passed in is ignored.
    Record blank;
    return openers.open(doc::kClaim, blank, 0, 0, 0);
  };
  merge.mergeCardIntoPatient(cardReader.parseHealthCardTrack());
}
