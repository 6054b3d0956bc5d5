#include "app/clinical/LabDocuments.h"

#include "app/clinical/LabRequisitionDoc.h"
#include "app/clinical/LabRequisitionListWindow.h"
#include "app/documents/DocumentTypes.h"

void addLabDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  builders[doc::kLabRequisition] = [](A& a) -> FormWindow* {
    return new LabRequisitionDoc(a.first, a.second, a.record, 0);
  };
  builders[doc::kLabRequisitionList] = [](A& a) -> FormWindow* { return new LabRequisitionListWindow(a.record, 0); };
}
