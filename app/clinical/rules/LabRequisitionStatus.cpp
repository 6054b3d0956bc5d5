/*
 * Derives a requisition's status on saving and tells which actions a status allows.
 */
#include "app/clinical/rules/LabRequisitionStatus.h"

namespace kvo::clinical {

char statusAfterSave(char current, bool hasTests, bool patientComplete) {
  // Tested first, so even a sent requisition becomes incomplete when tests or patient data are
  // lacking.
  if (!hasTests || !patientComplete) return 'I';
  return current == 'T' ? 'T' : 'C';
}

bool isChangeableStatus(char status) { return status == ' ' || status == '\0' || status == 'C' || status == 'I'; }

bool isSendableStatus(char status) { return status == 'C' || status == 'P'; }

bool isArchivableStatus(char status) { return status == 'T'; }

}  // namespace kvo::clinical
