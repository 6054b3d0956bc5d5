/*
 * Asks for a support code, checks it and runs the one numbered operation it names. supportMode
 * splits the answer through requestedOperation, finds the table entry and hands it to run, which
 * puts the wait window and end message around it as the entry's wrapping says. The shared
 * SupportState carries the outcome: beginSupportOperation clears found and skipped, the operation
 * may set them, and endSupportOperation turns them into the closing text, so that order must hold.
 */
#include "app/admin/SupportMode.h"

#include <windows.h>

#include <cstdio>
#include <iterator>

#include "app/admin/SupportRepairs.h"
#include "app/admin/SupportText.h"
#include "app/documents/DatedLog.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/PasswordHash.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace support {
namespace {

using W = Wrapping;

constexpr int kIconExclamation = 1;
// The typed code: three digits of the operation, then the day access code.
constexpr unsigned kNumberDigits = 3;
// A ceiling on the characters taken after the number, not a required length.
constexpr unsigned kLongestCode = 99;

void openReportDefinitions(SupportState&) {
  Record none;
  DocumentFrame::get().openDocument(doc::kReportDefinitions, none);
}

void allowDoctorEditing(SupportState& state) {
  Qel::editDoctor = 1;
  log(state, String(text::support::kLogEditDoctor, 1));
}

void forceRasAll(SupportState& state) {
  Qel::forceRasAll = 1;
  log(state, String(text::support::kLogForceRas, 1));
}

void enableDaemon(SupportState& state) {
  Qel::enableDaemon = 1;
  log(state, String(text::support::kLogDaemon, 1));
}

void notImplemented(SupportState&) { DocumentFrame::get().notImplemented(); }

// Without its callback this shows the not-implemented notice, while resignAllMemos does nothing at
// all when its own is unset.
void recheckAllObec(SupportState& state) {
  if (state.recheckAllObec) {
    state.recheckAllObec();
    return;
  }
  DocumentFrame::get().notImplemented();
}

void resignAllMemos(SupportState& state) {
  if (state.resignAllMemos) state.resignAllMemos();
}

// A number must fit three typed digits and must not be 0, which supportMode reads as no operation.
// 311 is kBeginOnly because repairMemoSignatures calls endSupportOperation itself; as kWrapped it
// would show the end message twice.
const Operation kOperations[] = {
    {111, [](SupportState& s) { reindexTables(s, tbl::kPatient); }, W::kWrapped},
    {112, [](SupportState& s) { reindexTables(s, tbl::kClaim); }, W::kWrapped},
    {113, [](SupportState& s) { reindexTables(s, tbl::kService); }, W::kWrapped},
    {114, [](SupportState& s) { reindexTables(s, tbl::kRefer); }, W::kWrapped},
    {121, addMissingPatients, W::kWrapped},
    {122, removeOrphanItems, W::kWrapped},
    {123, addMissingReferrers, W::kWrapped},
    {131, mergeDuplicateReferrers, W::kWrapped},
    {132, mergeDuplicatePatients, W::kWrapped},
    {141, rebuildSequenceCounter, W::kWrapped},
    {151, openReportDefinitions, W::kPlain},
    {161, allowDoctorEditing, W::kPlain},
    {171, copyClaimHeaderToItems, W::kWrapped},
    {181, forceRasAll, W::kPlain},
    {191, resetClaimPayers, W::kWrapped},
    {201, clearItemMarks, W::kWrapped},
    {211, purgeRejectedClaims, W::kWrapped},
    {231, removeDuplicateScheduleNotes, W::kWrapped},
    {241, fixCardExpiryCentury, W::kWrapped},
    {251, [](SupportState& s) { rederiveRaClaimStatus(s, false); }, W::kWrapped},
    {261, [](SupportState& s) { rederiveRaClaimStatus(s, true); }, W::kWrapped},
    {271, markRaRunContinuations, W::kWrapped},
    {281, rebuildRaRunRows, W::kWrapped},
    {291, reapplyAllPayments, W::kNoEndMessage},
    {301, rebuildStatementItems, W::kWrapped},
    {302, dateUnpaidArchivedItems, W::kWrapped},
    {311, repairMemoSignatures, W::kBeginOnly},
    {312, notImplemented, W::kWrapped},
    {401, recheckAllObec, W::kPlain},
    {402, resignAllMemos, W::kPlain},
    {501, mergePatientsByHealthNumber, W::kWrapped},
    {666, enableDaemon, W::kPlain},
};

// The text of this id is the printf pattern, so it must hold a single conversion, for a long. The
// buffer cuts the result at 255 characters.
String formatted(int textId, long number) {
  const String pattern(textId, 1);
  char line[256];
  std::snprintf(line, sizeof line, pattern.pText(), number);
  return String(line);
}

// A right code with an unknown number ends here too, and is logged and counted like a wrong one.
void refuse(SupportState& state) {
  log(state, String(text::support::kLogRefused, 1));
  if (state.countWrongAnswer) state.countWrongAnswer();
  MessageBeep(0);
  Record none;
  Message::make(text::support::kAccessRefused, text::support::kTitle, Message::kOk, kIconExclamation, 1, none);
}

void run(SupportState& state, const Operation& operation) {
  // Logged before the work starts, so a run that never finishes still leaves a line.
  log(state, formatted(text::support::kLogRun, operation.number));
  if (operation.wrapping == W::kPlain) {
    operation.run(state);
    return;
  }
  beginSupportOperation(state);
  operation.run(state);
  // kBeginOnly matches neither test: the window stays up until the operation ends itself.
  if (operation.wrapping == W::kWrapped) endSupportOperation(state);
  if (operation.wrapping == W::kNoEndMessage) closeWaitWindow(state);
}

}  // namespace

const Operation* findOperation(int number) {
  for (const Operation& operation : kOperations) {
    if (operation.number == number) return &operation;
  }
  return nullptr;
}

// With day code "ABCD", typing "311ABCD" leaves "ABCD" to compare and "311" to convert, giving
// 311. "311" alone is refused, since nothing follows the number.
int requestedOperation(const String& typed, const String& dayCode) {
  if (dayCode.length() == 0 || typed.length() <= kNumberDigits) return 0;
  String code(typed);
  code.subString(kNumberDigits, kLongestCode);
  if (code.length() != dayCode.length() ||
      !PasswordHash::isEqual(reinterpret_cast<const unsigned char*>(code.pText()), code.length(),
                             reinterpret_cast<const unsigned char*>(dayCode.pText()), dayCode.length())) {
    return 0;
  }
  String number(typed);
  number.subString(0, kNumberDigits);
  return number.value();
}

// May be called twice in one run: repairMemoSignatures closes the window before its reports, and
// endSupportOperation then finds the pointer null.
void closeWaitWindow(SupportState& state) {
  Qel::setHourGlass(0);
  if (!state.waitWindow) return;
  state.waitWindow->close();
  state.waitWindow = nullptr;
}

void log(SupportState& state, const String& text) { datedlog::write(state.dataDirectory, text); }

}  // namespace support

void supportMode(SupportState& state) {
  if (state.waitBeforeQuestion) state.waitBeforeQuestion();
  Record answers;
  const int button = Message::make(text::support::kEnterPassword, text::support::kTitle,
                                   Message::kHiddenAnswer | Message::kOk | Message::kCancel,
                                   Message::kQuestion, 1, answers);
  // Cancelling leaves no log line and does not count as a wrong answer.
  if (button != Message::kAnswerOk) return;
  // Fetched after the prompt returns, so the answer is held against the code current at that
  // moment.
  const String dayCode = state.dayAccessCode ? state.dayAccessCode() : String();
  const int number = support::requestedOperation(answers.getString(0), dayCode);
  const support::Operation* operation = number ? support::findOperation(number) : nullptr;
  if (!operation) {
    support::refuse(state);
    return;
  }
  support::run(state, *operation);
}

// The same state serves one operation after another, so results of the previous run must be
// cleared here.
void beginSupportOperation(SupportState& state) {
  state.found = 0;
  state.skipped = 0;
  Qel::setHourGlass(1);
  if (Window* frame = *Qel::pApplic()) frame->updateWindow(nullptr, 1, 1);
  const String text(text::support::kWait, 1);
  const String title(text::support::kTitle, 1);
  state.waitWindow = Message::make(Message::kOk, Message::kStop, text.pText(), title.pText());
  if (state.waitWindow) state.waitWindow->updateWindow(nullptr, 1, 1);
}

void endSupportOperation(SupportState& state) {
  support::closeWaitWindow(state);
  // With found 0 and skipped 3, the text is the complete message followed by the skipped text
  // formatted with 3.
  String text(state.found ? text::support::kFixed : text::support::kComplete, 1);
  if (state.skipped) text += support::formatted(text::support::kSkipped, state.skipped);
  Record none;
  Message::make(text.pText(), text::support::kTitle, Message::kOk, support::kIconExclamation, 1, none);
}
