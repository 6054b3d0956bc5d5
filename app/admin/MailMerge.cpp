/*
 * Builds one line of patient, doctor and referring-doctor data and writes it to a mail-merge list
 * file. run asks whether to extend the list or start over and passes the answer to write, which
 * picks append or overwrite and then calls recordLine. recordLine first lets chooseKeys settle the
 * doctor and referring-doctor keys, reads the three rows with rowOf, and has fill put their
 * columns into one array of values. That array goes by position, so the order of the column tables
 * here is the order of the fields in the file.
 */
#include "app/admin/MailMerge.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "app/admin/formats/MailMergeFormat.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormWindow.h"
#include "app/documents/TableViews.h"
#include "framework/core/Date.h"
#include "framework/data/Link.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

namespace pc = col::patient;
namespace dc = col::doctor;
namespace rc = col::refer;

constexpr int kTitle = 1127;
constexpr int kNoPatient = 1128;
constexpr int kAddOrNew = 1129;
constexpr int kFolder = 1130;
constexpr int kFileName = 1131;
constexpr int kBackupName = 1167;
// The record fields of the documents that name a doctor and a referring
// doctor.
constexpr int kDocumentDoctorField = 29;
constexpr int kClaimReferField = 32;
constexpr int kRequisitionReferField = 30;
// The prescription document keeps its type id though it is not opened.
constexpr int kPrescription = 1030;
// Document types whose record holds a doctor key in field 29. chooseKeys takes the first type that
// matches the active document.
constexpr int kDoctorDocuments[] = {doc::kClaim,   doc::kLabReport,   doc::kLabRequisition,
                                    kPrescription, doc::kAppointment, doc::kEncounter};

// The kind of a column decides how it is linked and turned into text: a date is linked as a date
// and read as a day number, while a phone number is linked as plain characters and formatted in
// fill.
enum class Kind { kText, kPhone, kDate };
struct Source {
  int column;
  Kind kind;
};

// The three tables give 14, 11 and 10 values, 35 in all, and mailmerge::Values needs room for
// them. Adding, removing or moving an entry shifts the values after it, so the header line has to
// change in step.
constexpr Source kPatientColumns[] = {
    {pc::kFirstname, Kind::kText}, {pc::kSurname, Kind::kText},    {pc::kAddr1, Kind::kText},
    {pc::kAddr2, Kind::kText},     {pc::kCity, Kind::kText},       {pc::kProvince, Kind::kText},
    {pc::kPostal, Kind::kText},    {pc::kPhoneno, Kind::kPhone},   {pc::kBusno, Kind::kPhone},
    {pc::kHealthno, Kind::kText},  {pc::kVersion, Kind::kText},    {pc::kBirthdate, Kind::kDate},
    {pc::kChartno, Kind::kText},   {pc::kSubchartno, Kind::kText}};
constexpr Source kDoctorColumns[] = {
    {dc::kFirstname, Kind::kText}, {dc::kSurname, Kind::kText},  {dc::kProvider, Kind::kText},
    {dc::kGroupno, Kind::kText},   {dc::kSpecialty, Kind::kText}, {dc::kAddress1, Kind::kText},
    {dc::kAddress2, Kind::kText},  {dc::kCity, Kind::kText},     {dc::kProvince, Kind::kText},
    {dc::kPostal, Kind::kText},    {dc::kPhone, Kind::kPhone}};
constexpr Source kReferColumns[] = {
    {rc::kFirstname, Kind::kText}, {rc::kSurname, Kind::kText},  {rc::kDoctorno, Kind::kText},
    {rc::kAddress1, Kind::kText},  {rc::kAddress2, Kind::kText}, {rc::kCity, Kind::kText},
    {rc::kProvince, Kind::kText},  {rc::kPostal, Kind::kText},   {rc::kPhone, Kind::kPhone},
    {rc::kBusphone, Kind::kPhone}};

// The row of a key with the columns linked each to its own field; blank
// for an empty key or one no row holds.
template <std::size_t N>
Record rowOf(int tableId, const String& key, const Source (&columns)[N], int extraColumn = -1) {
  // An empty key is not looked up at all; the blank record makes fill write empty values for the
  // whole table.
  if (key.length() == 0) return Record();
  List links(1);
  // Field 0 is linked to column 0, the key column, and the view is opened in order 0, so the seek
  // below compares the key sought with that column.
  tableviews::addLink(links, 0, Link::linkCharacter, 0, 0);
  // Carries a column that is needed but not written to the list, such as the patient's
  // referring-doctor key.
  if (extraColumn >= 0) tableviews::addLink(links, extraColumn, Link::linkCharacter, extraColumn, 0);
  for (const Source& s : columns) {
    // Field number and column number are the same, so fill can read a value back by s.column.
    tableviews::addLink(links, s.column, s.kind == Kind::kDate ? Link::linkDate : Link::linkCharacter, s.column, 0);
  }
  Vue view;
  tableviews::openView(view, links, {tableId}, 0);
  String sought(key);
  int found = 0;
  Record row = view.seek(sought, found);
  return found ? row : Record();
}

template <std::size_t N>
void fill(mailmerge::Values& values, std::size_t& at, Record& row, const Source (&columns)[N]) {
  // The position moves on even for a blank row. With no doctor found, values 14 to 24 are empty
  // and the referring doctor still starts at 25.
  for (const Source& s : columns) {
    std::string text;
    if (!row.isBlank()) {
      if (s.kind == Kind::kDate) {
        Date day;
        day.dayNumber = static_cast<std::int32_t>(row.getLong(s.column));
        // A blank date becomes an empty value rather than the text of day number 0.
        text = day.isBlank() ? std::string() : std::string(day.string().pText());
      } else {
        String value = row.getString(s.column);
        if (s.kind == Kind::kPhone) value = Edit::phoneNo(value, 0);
        text = value.pText() ? value.pText() : "";
      }
    }
    values[at++] = text;
  }
}

int message(int textId, int buttons, int icon) {
  Record none;
  return Message::make(textId, kTitle, buttons, icon, 1, none);
}

// The first bytes of the file are the header line.
bool startsWithHeader(const std::string& path, const std::string& header) {
  // Opened in binary so that the line-end bytes are compared exactly as write put them there. A
  // missing file, or one shorter than the header, gives false.
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::string start(header.size(), '\0');
  const std::size_t read = std::fread(start.data(), 1, start.size(), file);
  std::fclose(file);
  return read == header.size() && start == header;
}

}  // namespace

MailMerge::MailMerge(FormWindow* active, const String& patientKey, Record doctor, const String& dataDirectory)
    : active(active), patientKey(patientKey), doctor(doctor), dataDirectory(dataDirectory) {}

void MailMerge::run() {
  if (patientKey.length() == 0) {
    MessageBeep(0);
    message(kNoPatient, Message::kOk, Message::kStop);
    return;
  }
  const int answer = message(kAddOrNew, Message::kYes | Message::kNo | Message::kCancel, Message::kQuestion);
  // Any answer other than Yes or No, Cancel included, leaves the list untouched.
  if (answer != Message::kAnswerYes && answer != Message::kAnswerNo) return;
  write(answer == Message::kAnswerYes);
}

// Settles both keys afresh. A claim or requisition supplies the referring doctor too, from a
// different field in each; for other documents referKey stays empty and recordLine falls back on
// the patient's own. Without a matching document, or when its doctor field is empty, the doctor is
// field 0 of the record given to the constructor.
void MailMerge::chooseKeys() {
  doctorKey = String();
  referKey = String();
  for (int type : kDoctorDocuments) {
    if (!active || !active->isA(static_cast<ClassType>(type))) continue;
    Record current = active->getRecord();
    doctorKey = current.getString(kDocumentDoctorField);
    if (type == doc::kClaim) referKey = current.getString(kClaimReferField);
    if (type == doc::kLabRequisition) referKey = current.getString(kRequisitionReferField);
    break;
  }
  if (doctorKey.length() == 0) doctorKey = doctor.getString(0);
}

String MailMerge::recordLine() {
  chooseKeys();
  Record patient = rowOf(tbl::kPatient, patientKey, kPatientColumns, pc::kReferkey);
  // This must follow the reading of the patient row, which supplies the fallback key, and precede
  // the reading of the referring doctor's row.
  if (referKey.length() == 0) referKey = patient.getString(pc::kReferkey);
  Record doctorRow = rowOf(tbl::kDoctor, doctorKey, kDoctorColumns);
  Record referRow = rowOf(tbl::kRefer, referKey, kReferColumns);
  mailmerge::Values values;
  std::size_t at = 0;
  fill(values, at, patient, kPatientColumns);
  fill(values, at, doctorRow, kDoctorColumns);
  fill(values, at, referRow, kReferColumns);
  return String(mailmerge::recordLine(values).c_str());
}

int MailMerge::write(int addToList) {
  const std::string folder = std::string(dataDirectory.pText()) + String(kFolder, 1).pText();
  // The result is not needed: the call fails harmlessly when the folder exists, and if there is no
  // folder the fopen below fails and write returns 0.
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path = folder + "\\" + String(kFileName, 1).pText();
  const std::string header = mailmerge::headerLine();
  const bool exists = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  // True only when adding was asked for and the file begins with the current header; the same flag
  // later chooses the open mode and whether a header is written.
  const bool keepList = addToList && startsWithHeader(path, header);
  // A list of another layout is kept aside rather than lost.
  if (addToList && exists && !keepList) {
    const std::string backup = folder + "\\" + String(kBackupName, 1).pText();
    MoveFileExA(path.c_str(), backup.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  FILE* file = std::fopen(path.c_str(), keepList ? "ab" : "wb");
  if (!file) return 0;
  const String line = recordLine();
  bool ok = true;
  // A kept list already has its header, so only a file opened with "wb" gets one.
  if (!keepList) ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
  ok = ok && std::fwrite(line.pText(), 1, line.length(), file) == line.length();
  // fclose comes first in the test so that the file is closed even after a failed write. Its own
  // result counts because buffered bytes may reach the disk only then.
  return std::fclose(file) == 0 && ok;
}
