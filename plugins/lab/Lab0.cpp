/*
 * Copies data between the main program's records and the plain strings of the kvo::lab0 functions.
 * The requisition entries read record fields, have a line builder format them and return the
 * finished lines; the report entry goes the other way, from received text through parseReport into
 * the header and detail records. The header and footer entries share the batch record: its handle
 * and position let a new header take the place of a footer written before.
 */
#include <windows.h>

#include <string>

#include "framework/core/Date.h"
#include "framework/ui/Edit.h"
#include "plugins/lab/KvoLab.h"
#include "plugins/lab/LabModule.h"
#include "plugins/lab/LabReportLayout.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "plugins/lab/formats/Lab0Lines.h"
#include "plugins/lab/formats/Lab0Report.h"
#include "schema/PatientHeaderLayout.h"

// Laboratory 0: the sign-on, header, patient, test and footer lines of its
// requisition batch file; its result reports, the tests they answer and
// its logo.

namespace {

std::string text(Record& r, int n) { return r.getString(n).pText(); }
std::string programText(int id) { return String(id, 1).pText(); }
std::string lineEnd() { return programText(kvolab::kLineEnd); }

// Day 0 is swapped for Date::kBlank before formatting, so a record without a date does not print
// day number 0 as a real day.
std::string dayText(long day) {
  Date date(day == 0 ? static_cast<long>(Date::kBlank) : day);
  return date.stringDDMMMYY().pText();
}

std::string today() {
  Date date;
  return date.today().stringDDMMMYY().pText();
}

String toString(const std::string& s) { return String(s.c_str()); }

// The record holds the handle as a long; going through INT_PTR sign-extends it to pointer width.
// The file is not closed here and stays with the sender.
HANDLE handleOf(Record& batch) {
  return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(batch.getLong(labbatch::kHandle)));
}

// 1 when the open batch file's last bytes, before position, are the footer.
bool endsWithFooter(Record& batch, const std::string& footer, long position) {
  // Without this test a short file would give a negative offset. With CR LF a footer is 15 bytes,
  // so a position of 10 cannot follow one.
  if (position < static_cast<long>(footer.size())) return false;
  LARGE_INTEGER at;
  at.QuadPart = position - static_cast<long>(footer.size());
  HANDLE file = handleOf(batch);
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return false;
  std::string found(footer.size(), '\0');
  DWORD read = 0;
  if (!ReadFile(file, found.data(), static_cast<DWORD>(found.size()), &read, nullptr)) return false;
  // A short read counts as no footer. After a full read the file pointer stands at position again.
  return read == found.size() && found == footer;
}

// Splits the number by decimal places: 20240315 gives day 15, month 3 and year 2024. Zero,
// parseReport's mark for no real date, becomes the blank date.
long dayOf(std::int64_t yyyymmdd) {
  if (yyyymmdd == 0) return Date::kBlank;
  Date date;
  date.setDayMonthYear(static_cast<int>(yyyymmdd % 100), static_cast<int>(yyyymmdd / 100 % 100),
                       static_cast<int>(yyyymmdd / 10000));
  return date.checkRange().dayNumber;
}

// Both the footer entry and the header's search use this text, so the bytes looked for match the
// bytes handed out; change them together.
std::string footerOf(Record& batch) { return kvo::lab0::footerLine(text(batch, labbatch::kName), lineEnd()); }

}  // namespace

String KvoLab::kvoLabReqSign(Record& requisition) {
  return toString(kvo::lab0::signOnLine(text(requisition, labreq::kGroup), text(requisition, labreq::kProvider),
                                        lineEnd()));
}

String KvoLab::kvoLabReqHead(Record& batch, Record&) {
  const long position = batch.getLong(labbatch::kPosition);
  const std::string footer = footerOf(batch);
  // Moves the record's position back over the footer, from 100 to 85 with CR LF. The file itself
  // is not shortened. The footer holds the batch name, so the footer of another batch does not
  // match and the position stays.
  if (position != 0 && endsWithFooter(batch, footer, position)) {
    batch.setLong(position - static_cast<long>(footer.size()), labbatch::kPosition);
  }
  return toString(kvo::lab0::headerLine(text(batch, labbatch::kName), today(), lineEnd()));
}

String KvoLab::kvoLabReqReq(Record& requisition, Record& firstTest, Vue& tests) {
  namespace ph = patientheader;
  kvo::lab0::PatientLine p;
  p.requisitionNo = text(requisition, labreq::kNumber);
  p.provider = text(requisition, labreq::kProvider);
  p.patientKey = text(requisition, labreq::kPatient);
  p.surname = text(requisition, ph::kSurname);
  p.firstName = text(requisition, ph::kFirstName);
  p.address1 = text(requisition, labreq::kAddress1);
  p.address2 = text(requisition, labreq::kAddress2);
  p.city = text(requisition, labreq::kCity);
  p.province = text(requisition, ph::kCardProvince);
  p.postalCode = text(requisition, labreq::kPostalCode);
  p.healthNo = text(requisition, ph::kHealthNumber);
  p.versionCode = text(requisition, ph::kVersion);
  p.birthDate = dayText(requisition.getLong(ph::kBirthDate));
  // Formatted here because patientLine only cuts and pads; the form (999) 999-9999 fills its 14
  // columns exactly.
  p.phone = Edit::phoneNo(requisition.getString(ph::kPhone), 0).pText();
  p.sex = text(requisition, ph::kSex);
  const std::string end = lineEnd();
  std::string lines =
      kvo::lab0::patientLine(p, programText(kvolab::kAddressSeparator), programText(kvolab::kHcp), end);
  Record row = firstTest;
  int moved = 1;
  // goOffSet takes the step wanted in moved and leaves there the step made, so it is set to 1
  // before each call and 0 ends the walk. A blank first test leaves the patient line alone.
  while (moved != 0 && !row.isBlank()) {
    lines += kvo::lab0::testLine(p.requisitionNo, text(row, labtest::kTestCode), end);
    moved = 1;
    row = tests.goOffSet(row, moved, 0);
  }
  return toString(lines);
}

String KvoLab::kvoLabReqFoot(Record& batch, Record&) { return toString(footerOf(batch)); }

String KvoLab::kvoLabReport(String& text, Record& header, Record& detail) {
  namespace ph = patientheader;
  // The parsed report has no province, version or priority, so these three get the same values for
  // each report.
  header.setString(String(kvolab::kOntario, 1), ph::kCardProvince);
  header.setString(String(), ph::kVersion);
  header.setString(String(kvolab::kStat, 1), labrep::kPriority);
  // The length is passed along, so the view does not depend on a terminator, and pText is not
  // asked for when the text is empty.
  const std::string_view bytes = text.length() ? std::string_view(text.pText(), text.length()) : std::string_view();
  const kvo::lab0::Report r = kvo::lab0::parseReport(bytes);
  // Every field below is overwritten even when the text lacks it: missing strings become empty and
  // missing dates blank.
  header.setString(toString(r.surname), ph::kSurname);
  header.setString(toString(r.firstName), ph::kFirstName);
  header.setString(toString(r.sex), ph::kSex);
  header.setLong(dayOf(r.birthDate), ph::kBirthDate);
  detail.setString(toString(r.requisitionNo), labdetail::kRequisitionNo);
  header.setLong(dayOf(r.reportDate), labrep::kDate);
  header.setString(toString(r.healthNo), ph::kHealthNumber);
  header.setString(toString(r.text), labrep::kText);
  return String();
}

BitMap KvoLab::kvoLabBitMap() { return BitMap(1, labModule()); }

// Every test row of the requisition the report names counts as answered.
void KvoLab::kvoLabReconcile(Record&, Record& firstTest, Vue& tests) {
  Record row = firstTest;
  int moved = 1;
  while (moved != 0 && !row.isBlank()) {
    row.setLong(1, labtest::kDone);
    String noKey;
    // The row is written before the walk goes on, because goOffSet's result replaces it together
    // with the mark just set.
    tests.write(row, noKey);
    moved = 1;
    row = tests.goOffSet(row, moved, 0);
  }
}
