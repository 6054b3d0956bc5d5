/*
 * Registers a builder function for each laboratory document number, so an opener can create the
 * window from a DocumentArgs without knowing its class.
 */
#include "app/clinical/LabDocuments.h"

#include "app/clinical/LabReportDoc.h"
#include "app/clinical/LabReportListWindow.h"
#include "app/clinical/LabRequisitionDoc.h"
#include "app/clinical/LabRequisitionListWindow.h"
#include "app/clinical/PatientLabList.h"
#include "app/documents/DocumentTypes.h"

void addLabDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  builders[doc::kLabRequisition] = [](A& a) -> FormWindow* {
    return new LabRequisitionDoc(a.first, a.second, a.record, 0);
  };
  builders[doc::kLabRequisitionList] = [](A& a) -> FormWindow* { return new LabRequisitionListWindow(a.record, 0); };
  // For a report, a.first is the walk and a.second the list kind, which LabReportDoc reads in its
  // walk by status; the 0 is its hidden flag.
  builders[doc::kLabReport] = [](A& a) -> FormWindow* { return new LabReportDoc(a.first, a.second, a.record, 0); };
  builders[doc::kLabReportList] = [](A& a) -> FormWindow* { return new LabReportListWindow(a.record, 0); };
  builders[doc::kPatientLabList] = [](A& a) -> FormWindow* { return new PatientLabList(a.record, 0); };
}
