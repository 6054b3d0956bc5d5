/*
 * Registers the patient windows in the table of document builders, keyed by document type. The
 * info form takes both first and second from DocumentArgs, the insurer form takes first alone, and
 * the other two take just the record.
 */
#include "app/patients/PatientDocuments.h"

#include "app/documents/DocumentTypes.h"
#include "app/patients/PatientCodeWindow.h"
#include "app/patients/PatientInfoDoc.h"
#include "app/patients/PatientInsurerDoc.h"
#include "app/patients/PatientListWindow.h"

void addPatientDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  builders[doc::kPatientCodes] = [](A& a) -> FormWindow* { return new PatientCodeWindow(a.record, 0); };
  builders[doc::kPatientInfo] = [](A& a) -> FormWindow* { return new PatientInfoDoc(a.first, a.second, a.record, 0); };
  builders[doc::kPatientList] = [](A& a) -> FormWindow* { return new PatientListWindow(a.record, 0); };
  builders[doc::kPatientInsurer] = [](A& a) -> FormWindow* { return new PatientInsurerDoc(a.first, a.record, 0); };
}
