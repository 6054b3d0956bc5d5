#pragma once

// The laboratory reports' one-letter states as the report windows name
// them, and the report lists' kinds (the side bar's items 6 to 12).
namespace kvo::clinical {

constexpr int kFirstReportKind = 6;
constexpr int kLastReportKind = 12;
// The kind a new report list shows: Read & Printed.
constexpr int kNewReportListKind = 8;

// A kind outside 6-12 is the new list's kind.
int reportKindOrDefault(int kind);
// Kinds 9-11 select by priority, the others by read state.
bool isPriorityKind(int kind);
// The letter the kind selects: R, P, V, S, N, B, A for kinds 6 to 12.
char reportKindLetter(int kind);

// Position of a priority letter among S, N, B; -1 for any other.
int priorityPosition(char letter);
// Position of a read-state letter among R, P, V, A; -1 for any other.
int readStatePosition(char letter);
// Position of a requisition status among C, I, P, T, R, A; -1 for any other.
int requisitionStatusPosition(char letter);

// The patient's laboratory list marks a report "U" unless it was reviewed.
bool isUnreviewedReport(char readState);

}  // namespace kvo::clinical
