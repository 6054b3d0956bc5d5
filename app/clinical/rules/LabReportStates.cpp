/*
 * Translates between list kinds, state letters and their positions, with the order of the letter
 * strings as the only table.
 */
#include "app/clinical/rules/LabReportStates.h"

namespace kvo::clinical {

namespace {

constexpr char kKindLetters[] = "RPVSNBA";
constexpr char kPriorities[] = "SNB";
constexpr char kReadStates[] = "RPVA";
constexpr char kRequisitionStatuses[] = "CIPTRA";

template <int N>
int positionIn(const char (&letters)[N], char letter) {
  // N includes the string's terminating zero; stopping before it makes a zero letter give -1.
  for (int n = 0; n < N - 1; ++n) {
    if (letters[n] == letter) return n;
  }
  return -1;
}

}  // namespace

int reportKindOrDefault(int kind) {
  return kind >= kFirstReportKind && kind <= kLastReportKind ? kind : kNewReportListKind;
}

bool isPriorityKind(int kind) {
  const int k = reportKindOrDefault(kind);
  return k >= 9 && k <= 11;
}

// The default keeps the index within 0 to 6: kind 9 gives 3, the letter S, and kind 3 is read as
// 8, giving V.
char reportKindLetter(int kind) { return kKindLetters[reportKindOrDefault(kind) - kFirstReportKind]; }

int priorityPosition(char letter) { return positionIn(kPriorities, letter); }

int readStatePosition(char letter) { return positionIn(kReadStates, letter); }

int requisitionStatusPosition(char letter) { return positionIn(kRequisitionStatuses, letter); }

bool isUnreviewedReport(char readState) { return readState != 'V'; }

}  // namespace kvo::clinical
