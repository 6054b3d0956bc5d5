/*
 * Takes a requisition from the form into its tables and on to the sent and archived states. In a
 * save, validateRecord() drops boxes without a test and sets the status, then writeRecord()
 * numbers a new requisition, replaces its box rows and commits the grid. Both look up a box's test
 * through boxTest(), so what was checked is also what is written. send() saves first and passes on
 * what was stored, while archive() writes the shown record with a new status and stamp.
 */
#include <windows.h>

#include <vector>

#include "app/clinical/LabRequisitionDoc.h"
#include "app/clinical/LabRequisitionSender.h"
#include "app/clinical/LabRequisitionViews.h"
#include "app/clinical/LabTexts.h"
#include "app/clinical/rules/LabNumbers.h"
#include "app/clinical/rules/LabRequisitionStatus.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/Columns.h"

// Saving, deleting, archiving and sending a requisition.

namespace {

namespace r = labreq;

constexpr int kRequisitionCounter = 2;
constexpr int kCodeWidth = 6;

String trimmed(String s) {
  s.trim();
  s.lTrim();
  return s;
}

String letter(char c) {
  const char text[] = {c, '\0'};
  return String(text);
}

// Holds for 0 to 99: 7 gives "07" and 31 gives "31". The leading zero matters because box numbers
// are compared as text.
String twoDigits(int n) {
  const char text[] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), '\0'};
  return String(text);
}

void refuse(Event& e, long result) {
  e.handled = 1;
  e.result = result;
}

void stamp(Record& rec) {
  rec.setLong(Date().today().dayNumber, r::kStampDate);
  Time now;
  rec.setLong(now.dosTime(0).seconds, r::kStampTime);
}

// The seek key of box n's test: the box number and the chosen code padded
// as the code table's order holds it; the box number alone without a code.
String boxKey(int n, const String& code) {
  // Box 7 with the code "cbc" gives "07" followed by "CBC" padded to six characters. Without a
  // code the key is just "07", which sorts ahead of the box's own tests.
  String key = twoDigits(n);
  if (!code.length()) return key;
  String padded = code;
  padded.upper();
  padded.pad(kCodeWidth);
  return key + padded;
}

// Box n's test in the laboratory's code table: the chosen code, or the
// box's first test without one; blank when the table has none.
Record boxTest(Vue& codes, int n, const String& chosen) {
  Record wholeTable;
  codes.setNodeRecord(wholeTable);
  String key = boxKey(n, chosen);
  int found = 0;
  Record code = codes.seek(key, found);
  // The flag found is not consulted; the row itself is compared. If box 7 has no test and the seek
  // answers with a row of box "08", that row is turned down here.
  if (code.isBlank() || !(trimmed(code.getString(col::labcode0::kReqtype)) == twoDigits(n))) return Record();
  String upper = chosen;
  upper.upper();
  // Only the table's code is trimmed, so chosen must arrive without blanks around it, as both
  // callers see to.
  if (chosen.length() && !(trimmed(code.getString(col::labcode0::kLabcode)) == upper)) return Record();
  return code;
}

}  // namespace

String LabRequisitionDoc::newRequisitionNumber() {
  Window** applic = Qel::pApplic();
  const String counter = applic && *applic ? (*applic)->nextNumber(kRequisitionCounter, 0, 0) : String();
  return String(kvo::clinical::requisitionNumber(counter.pText()).c_str());
}

// Without a code table no box can be confirmed, so each checked box is dropped and reported.
int LabRequisitionDoc::dropUnavailableBoxes() {
  int dropped = 0;
  const bool haveTable = openLabCodeView() != 0;
  for (int n = 1; n <= kBoxes; ++n) {
    Window* box = boxes[n - 1].box;
    if (!box || !box->getCheck()) continue;
    if (haveTable && !boxTest(labCodeVue, n, trimmed(box->getWindowSubText())).isBlank()) continue;
    refuseBox(n);
    ++dropped;
  }
  return dropped;
}

int LabRequisitionDoc::hasTests() {
  for (const TestBox& b : boxes) {
    if (b.box && b.box->getCheck()) return 1;
  }
  // The walk goes over the grid's buffer, so rows that are not committed yet count as well.
  for (Record row = gridVue.goBeg(); !row.isBlank();) {
    if (trimmed(row.getString(labtest::kTestCode)).length()) return 1;
    int moved = 1;
    row = gridVue.goOffSet(row, moved, 0);
    // A step that went nowhere means the last row was reached; without this test the loop might
    // not end.
    if (!moved) break;
  }
  return 0;
}

void LabRequisitionDoc::validateRecord(Event& e) {
  if (!dialog) return;
  // A refused save leaves a new requisition with its patient as savable
  // as it was: the next Save asks again.
  const std::int16_t savable = dialog->saveWhenBlank;
  PatientDoc::validateRecord(e);
  if (e.handled) {
    dialog->saveWhenBlank = savable;
    return;
  }
  // The result 1 outlasts the handled = 0 at the end. Only the Retry branch below turns it into 0.
  refuse(e, 1);
  // Has to come before hasTests(), so that a box just unchecked no longer counts as a test.
  dropUnavailableBoxes();
  const int tests = hasTests();
  if (!tests) {
    MessageBeep(0);
    Record answers;
    const int answer = Message::make(labtext::kNoItems, labtext::kNoItemsTitle, Message::kRetry | Message::kNo,
                                     Message::kQuestion, 1, answers);
    // Only Retry stops the save. With another answer the requisition is stored without tests, and
    // statusAfterSave() is told so.
    if (answer == Message::kAnswerRetry) {
      dialog->saveWhenBlank = savable;
      return refuse(e, 0);
    }
  }
  // A separate event keeps the patient check from refusing this save; its answer only goes into
  // the status.
  Event quiet;
  const bool complete = checkPatientComplete(quiet, 0) != 0;
  Record rec = dialog->getRecord();
  rec.setString(letter(kvo::clinical::statusAfterSave(shownStatus(), tests != 0, complete)), r::kStatus);
  // An empty referring doctor is not copied, so the patient keeps the one on file.
  if (rec.getString(r::kRefer).length()) rec.setString(rec.getString(r::kRefer), r::kPatientRefer);
  dialog->setRecord(rec, 0, 0, 0, 0);
  e.handled = 0;
}

void LabRequisitionDoc::deleteTestRows(const String& requisitionKey, int boxRowsOnly) {
  if (!requisitionKey.length()) return;
  // The rows are collected first and deleted afterwards, because goOffSet() steps from the current
  // row and would lose its starting point if that row were gone.
  std::vector<Record> doomed;
  for (Record row = labviews::firstTestOf(testRowVue, requisitionKey); !row.isBlank();) {
    if (!boxRowsOnly || row.getString(labtest::kBox).value() != 0) doomed.push_back(row);
    int moved = 1;
    row = testRowVue.goOffSet(row, moved, 0);
    if (!moved) break;
  }
  for (Record& row : doomed) testRowVue.del(row, 0);
}

void LabRequisitionDoc::writeBoxRows(const String& requisitionKey) {
  if (!openLabCodeView()) return;
  for (int n = 1; n <= kBoxes; ++n) {
    TestBox& b = boxes[n - 1];
    if (!b.box || !b.box->getCheck()) continue;
    const String chosen = trimmed(b.box->getWindowSubText());
    Record code = boxTest(labCodeVue, n, chosen);
    if (code.isBlank()) continue;
    Record row;
    row.setString(requisitionKey, labtest::kRequisition);
    row.setString(code.getString(col::labcode0::kLabcode), labtest::kTestCode);
    row.setString(code.getString(col::labcode0::kFeecode), labtest::kFeeCode);
    row.setString(code.getString(col::labcode0::kReqtype), labtest::kBox);
    row.setString(code.getString(col::labcode0::kDesc), labtest::kDescription);
    // Tells a test the user picked from one that boxTest() took as the box's first.
    row.setLong(chosen.length() ? 1 : 0, labtest::kChosen);
    // Relies on the flags standing in the same order after kPrivate in the code table as after
    // kFirstFlag in the test row. The codes in the next loop depend on their order in the same
    // way.
    for (int k = 0; k < labtest::kFlagCount; ++k) {
      row.setLong(code.getLong(col::labcode0::kPrivate + k), labtest::kFirstFlag + k);
    }
    for (int k = 0; k < labtest::kCodeCount; ++k) {
      row.setString(code.getString(col::labcode0::kDepartid + k), labtest::kFirstCode + k);
    }
    row.setLong(0, labtest::kDone);
    row.setLong(0, labtest::kSequence);
    String noKey;
    testRowVue.write(row, noKey);
  }
}

void LabRequisitionDoc::commitGridRows(const String& requisitionKey) {
  if (gridVue.body()->isBufferChanged) {
    std::vector<Record> rows;
    for (Record row = gridVue.goBeg(); !row.isBlank();) {
      rows.push_back(row);
      int moved = 1;
      row = gridVue.goOffSet(row, moved, 0);
      if (!moved) break;
    }
    long sequence = 0;
    for (Record& row : rows) {
      row.setString(requisitionKey, labtest::kRequisition);
      if (row.getString(labtest::kBox).value() == 0) {
        row.setString(String(labtest::kGridBox), labtest::kBox);
        // Counts grid rows only and starts at 0 with each commit, so three rows get 0, 1 and 2,
        // and a deleted row leaves no gap.
        row.setLong(sequence++, labtest::kSequence);
      }
      String noKey;
      gridVue.write(row, noKey);
    }
    gridVue.commitBuffered();
  }
  // Done even for an unchanged buffer, since a new requisition has only just received the key that
  // its grid is loaded by.
  setGridNode(requisitionKey);
  gridVue.bufferedLoadRecords(1);
  if (gridTable) gridTable->refresh();
}

void LabRequisitionDoc::writeRecord(Event& e) {
  PatientDoc::writeRecord(e);
  e.handled = 1;
  if (!dialog) return;
  Record rec = dialog->getRecord();
  // An empty number marks a new requisition. Its number is drawn after the base class has done its
  // part, and a second write stores it.
  const bool wasNew = !rec.getString(r::kNumber).length();
  if (wasNew) {
    rec.setString(newRequisitionNumber(), r::kNumber);
    String noKey;
    formVue.write(rec, noKey);
    dialog->setRecord(rec, 0, 1, 0, 0);
  }
  const String key = rec.getString(r::kKey);
  // writeBoxRows() only adds rows, so without this each save would repeat them. The 1 spares the
  // grid rows, which commitGridRows() looks after.
  deleteTestRows(key, 1);
  writeBoxRows(key);
  commitGridRows(key);
  // The boxes as saved replace those noted when the record was shown, so later comparisons start
  // from the stored state.
  for (TestBox& b : boxes) {
    b.checked = b.box && b.box->getCheck() ? 1 : 0;
    b.code = b.box ? trimmed(b.box->getWindowSubText()) : String();
  }
  dialog->setRecord(rec, 1, 1, 0, 0);
}

void LabRequisitionDoc::beforeDelete(Event& e) {
  // Rows of both kinds go before the requisition does, while its key is still at hand to find
  // them.
  deleteTestRows(getRecord().getString(r::kKey), 0);
  e.handled = 0;
}

void LabRequisitionDoc::archive(Event& e) {
  e.handled = 1;
  if (!dialog || !kvo::clinical::isArchivableStatus(shownStatus())) return;
  Record rec = dialog->getRecord();
  rec.setString(letter(labstatus::kArchived), r::kStatus);
  stamp(rec);
  String noKey;
  Record written = formVue.write(rec, noKey);
  dialog->setRecord(written.isBlank() ? rec : written, 1, 1, 0, 0);
}

void LabRequisitionDoc::send(Event& e) {
  e.handled = 1;
  // sendRequisition() works on the table views, not on the form, so pending boxes and grid rows
  // must be saved first. A refused save ends the sending here.
  if (!dialog || !dialog->doSaveRecord()) return;
  // Read after the save, because validateRecord() may have changed the status.
  if (shownStatus() != labstatus::kCompleted) return;
  Record rec = dialog->getRecord();
  rec.setString(letter(labstatus::kSent), r::kStatus);
  stamp(rec);
  String noKey;
  Record written = formVue.write(rec, noKey);
  if (!written.isBlank()) rec = written;
  dialog->setRecord(rec, 1, 1, 0, 0);
  sendRequisition(rec, formVue, testRowVue);
  Record shown = dialog->getRecord();
  // Loads the dialog again when the status it shows differs from the one in rec after the sending.
  if (!(shown.getString(r::kStatus) == rec.getString(r::kStatus))) dialog->setRecord(rec, 1, 1, 0, 0);
}
