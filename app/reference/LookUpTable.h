#pragma once

#include "app/reference/LookUpHost.h"
#include "app/reference/PickListBuilders.h"

// What a lookup does with the row chosen in its list.
enum class WriteBack {
  // The list serves as a reference: nothing is written.
  kNone,
  // The target's text becomes field n of the row; the document is not told.
  kText,
  // The same, then the document is told with an empty record.
  kTextEmpty,
  // The same, then the document is told with the row.
  kTextRow,
  // Only the document is told, with the row.
  kRow,
  // The form moves to the row (its own table) or reloads the related
  // table's fields, then the document is told.
  kGeneric,
  // The generic write-back, also reloading the table the document names.
  kGenericReload,
  // Patient insurers: the row is rearranged first.
  kInsurerRow,
  kInsurerGeneric,
  // Doctor names: the doctor key moves into field 0; the document is told
  // before and after the generic write-back.
  kDoctorName,
  // Billing doctors: the doctor's password first, then as doctor names.
  kBillingDoctor,
  // A laboratory test box: its sub text and check follow the choice.
  kLabTest,
};

// What a code does in place of a list.
enum class LookUpAction { kList, kNotImplemented, kCalendar };

// What is asked of the document before the list is built.
constexpr int kAskNode = 1;
constexpr int kAskTarget = 2;

// One lookup code: its list and how it is built, what is asked of the
// document first, the write-back after OK and the window of the Add (and
// View) button.
struct LookUpCode {
  int code;
  LookUpAction action;
  PickListKind list;
  int before;
  WriteBack writeBack;
  // The row's field written into the target (text write-backs).
  int textField;
  LookUpWindow add;
  // The list has a View button opening the Add window on the row.
  int view;
  LabCodeMode labMode;
};

// The entry of a code (the top byte of a field's style long); null for a
// code without one.
const LookUpCode* findLookUpCode(int code);
// Every entry, for the tests that walk them.
const LookUpCode* lookUpCodes(int& count);
