/*
 * Turns one-letter states into texts in two steps: the rules give the letter's position, and
 * textAt() adds it to the id of the group's first text. The texts of a group must therefore have
 * consecutive ids, in the order of the rules' positions.
 */
#include "app/clinical/LabReportNames.h"

#include "app/clinical/LabTexts.h"
#include "app/clinical/rules/LabReportStates.h"

namespace labreportnames {

namespace {

// A negative position, the answer for an unknown letter, gives an empty text; position 2 gives the
// text firstId + 2.
String textAt(int firstId, int position) { return position < 0 ? String() : String(firstId + position, 1); }

}  // namespace

char letterOf(const String& state) {
  // Trimmed on a copy, so the caller's text keeps its blanks.
  String s = state;
  s.lTrim();
  return s.length() ? s.pText()[0] : ' ';
}

String letterText(char letter) {
  const char text[] = {letter, '\0'};
  return String(text);
}

String priorityText(const String& priority) {
  return textAt(labtext::kFirstPriorityText, kvo::clinical::priorityPosition(letterOf(priority)));
}

String readStateText(const String& readState) {
  return textAt(labtext::kFirstReadStateText, kvo::clinical::readStatePosition(letterOf(readState)));
}

String prioritySuffix(const String& priority) {
  return textAt(labtext::kFirstPrioritySuffix, kvo::clinical::priorityPosition(letterOf(priority)));
}

String readStateSuffix(const String& readState) {
  return textAt(labtext::kFirstReadStateSuffix, kvo::clinical::readStatePosition(letterOf(readState)));
}

String requisitionStatusText(const String& status) {
  return textAt(labtext::kFirstRequisitionStatusText, kvo::clinical::requisitionStatusPosition(letterOf(status)));
}

}  // namespace labreportnames
