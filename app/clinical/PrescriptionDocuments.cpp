/*
 * Registers the functions that build the prescription windows, each under its document number.
 * Filling the map creates no window; that happens when a builder is run with the opening
 * arguments.
 */
#include "app/clinical/PrescriptionDocuments.h"

#include "app/clinical/DrugCodeWindow.h"
#include "app/clinical/DrugUsageDetailWindow.h"
#include "app/clinical/DrugUsageListWindow.h"
#include "app/clinical/PrescriptionDoc.h"
#include "app/clinical/PrescriptionListWindow.h"
#include "app/clinical/PrescriptionStatusListWindow.h"
#include "app/clinical/TodoListWindow.h"
#include "app/documents/DocumentTypes.h"

void addPrescriptionDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  builders[doc::kDrugCodes] = [](A& a) -> FormWindow* { return new DrugCodeWindow(a.record, 0); };
  builders[doc::kPrescription] = [](A& a) -> FormWindow* {
    // The two arguments are the walk and the status index. A walk of 0 is replaced by 1.
    return new PrescriptionDoc(a.first ? a.first : 1, a.second, a.record, 0);
  };
  builders[doc::kDrugUsageDetail] = [](A& a) -> FormWindow* { return new DrugUsageDetailWindow(a.record, 0); };
  builders[doc::kPrescriptionList] = [](A& a) -> FormWindow* { return new PrescriptionListWindow(a.record, 0); };
  builders[doc::kDrugUsageList] = [](A& a) -> FormWindow* { return new DrugUsageListWindow(a.record, 0); };
  builders[doc::kPrescriptionStatusList] = [](A& a) -> FormWindow* {
    auto* list = new PrescriptionStatusListWindow(a.record, 0);
    list->setState(a.first);
    return list;
  };
  builders[doc::kTodoList] = [](A& a) -> FormWindow* {
    auto* list = new TodoListWindow(a.record, 0);
    if (a.first) list->setState(a.first);
    return list;
  };
}
