#include <windows.h>

#include "app/claims/ClaimDoc.h"
#include "app/patients/PatientInfoDoc.h"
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
  merge.openPatientInfo = [](Record& patient) -> FormWindow* { return new PatientInfoDoc(0, 0, patient, 0); };
  merge.openClaim = [](Record&) -> FormWindow* {
    Record blank;
    return new ClaimDoc(0, 0, blank, 0);
  };
  merge.mergeCardIntoPatient(cardReader.parseHealthCardTrack());
}
