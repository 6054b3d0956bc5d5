#pragma once

// The laboratory requisition's status rules, over its one-letter status
// (' ' for a requisition without one).
namespace kvo::clinical {

// The status a requisition takes when it is saved: incomplete without tests
// or with an incomplete patient; a sent one stays sent; else completed.
char statusAfterSave(char current, bool hasTests, bool patientComplete);

// A requisition may be changed, deleted or given tests: blank, completed or
// incomplete.
bool isChangeableStatus(char status);

// Send takes a completed or printed requisition; Archive a sent one.
bool isSendableStatus(char status);
bool isArchivableStatus(char status);

}  // namespace kvo::clinical
