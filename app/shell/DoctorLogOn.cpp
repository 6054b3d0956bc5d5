/*
 * Logs a doctor on and loads what belongs to that doctor. logOn has the user pick a doctor and
 * checks the password, then loads the doctor's row, the laboratory and the office hours; the row
 * must come first, because the other two are looked up by its fields. finishLogOn then shows the
 * name, sets the folder, looks for mail and tells the documents. A cancelled choice or a refused
 * password leaves the previous doctor in place. Doctors once accepted are kept in acceptedDoctors
 * and are not asked again while they are in it.
 */
#include "app/shell/DoctorLogOn.h"

#include <windows.h>

#include <cstdio>

#include "app/documents/LinkRows.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/PasswordHash.h"
#include "app/documents/ServiceText.h"
#include "app/documents/TableLocator.h"
#include "app/shell/PasswordGuard.h"
#include "app/shell/SiteSettings.h"
#include "framework/core/List.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

constexpr long kChar = Link::linkCharacter;
constexpr long kLogical = Link::linkLogical;
constexpr long kScrambled = Link::linkScrambled;
constexpr long kNode = 0x10000000;
constexpr long kRelateTable1 = 0x00400000;
constexpr int kDocHourColumns = 73;

// The order of the table ids matters: the fourth value of a spec counts into it, as the 1 of the
// laboratory columns in loadLaboratory does.
void openView(Vue& view, std::initializer_list<linkrows::Row> specs, std::initializer_list<int> tableIds,
              TableLocator& locator, int indexNumber) {
  List links(1);
  linkrows::add(links, specs);
  view.setLinks(links);
  List paths(1);
  for (int id : tableIds) paths.insert(new String(locator.tablePath(id, 0)));
  view.setDataBases(paths);
  view.body()->indexNumber = static_cast<std::int16_t>(indexNumber);
}

void openDoctorView(Vue& view, TableLocator& locator) {
  namespace c = col::doctor;
  namespace f = logondoctor;
  openView(view,
           {{f::kKey, kChar, c::kKey, 0, 0},
            {f::kSurname, kChar, c::kSurname, 0, 0},
            {f::kFirstName, kChar, c::kFirstname, 0, 0},
            {f::kPassword, kScrambled, c::kPassword, 0, 0},
            {f::kProvider, kChar, c::kProvider, 0, 0},
            {f::kGroup, kChar, c::kGroupno, 0, 0},
            {f::kSpecialty, kChar, c::kSpecialty, 0, 0},
            {f::kAlias, kChar, c::kAlias, 0, 0},
            {f::kSuffix, kChar, c::kSuffix, 0, 0},
            {f::kDialUpPassword, kChar, c::kRaspasswd, 0, 0},
            {f::kNoRas, kLogical, c::kNoras, 0, 0},
            {f::kHospital, kChar, c::kHospital, 0, 0},
            {f::kDiagCode, kChar, c::kDefdiag, 0, 0},
            {f::kFeeCode, kChar, c::kDeffee, 0, 0},
            {f::kFolder, kChar, c::kXpath, 0, 0},
            {f::kNoDefaultDate, kLogical, c::kNodefdate, 0, 0},
            {f::kNoDefaultDiag, kLogical, c::kNodefdiag, 0, 0},
            {f::kCpp, kLogical, c::kCpp, 0, 0},
            {f::kFont, kLogical, c::kFont, 0, 0},
            {f::kReferByDefault, kLogical, c::kRefer, 0, 0},
            {f::kHospitalByDefault, kLogical, c::kHosp, 0, 0}},
           {tbl::kDoctor}, locator, tag::doctor::kName);
}

// The name box holds text such as "Smith, J", put together in logOn; the search needs only
// "Smith". Text without the comma and space is returned whole.
String cutAtComma(const String& text) {
  const int at = text.subStringIndex(String(", "));
  if (at < 0) return text;
  String cut(text);
  cut.subString(0, static_cast<unsigned>(at));
  return cut;
}

}  // namespace

DoctorLogOn::DoctorLogOn(TableLocator& locator, SiteSettings& settings, PasswordGuard& guard)
    : locator(locator), settings(settings), guard(guard) {}

int DoctorLogOn::requireDoctorLogon() {
  if (isLoggedOn()) return 1;
  MessageBeep(0);
  Record none;
  Message::make(text::services::kNoDoctor, text::services::kError, Message::kOk, Message::kStop, 1, none);
  return 0;
}

// Hands out the row along with the password, so that checkDoctorPassword can give the same row to
// rewritePassword.
String DoctorLogOn::storedPassword(const String& doctorKey, Record& row) {
  Vue view;
  openView(view, {{0, kChar, col::doctor::kKey, 0, 0}, {3, kScrambled, col::doctor::kPassword, 0, 0}},
           {tbl::kDoctor}, locator, tag::doctor::kKey);
  String key(doctorKey);
  int found = 0;
  row = view.seek(key, found);
  // Whatever the seek returns for a missing key is dropped, so that another doctor's password is
  // not taken for this one's.
  if (!found) row = Record();
  return row.getString(logondoctor::kPassword);
}

// Expects the row filled by storedPassword, whose view has the same two fields; the key in it
// decides which doctor is written.
void DoctorLogOn::rewritePassword(Record& row, const String& hashed) {
  Vue view;
  openView(view, {{0, kChar, col::doctor::kKey, 0, 0}, {3, kScrambled, col::doctor::kPassword, 0, 0}},
           {tbl::kDoctor}, locator, tag::doctor::kKey);
  row.setString(hashed, logondoctor::kPassword);
  String none;
  view.write(row, none);
}

int DoctorLogOn::checkDoctorPassword(const String& doctorKey, int ask) {
  const std::string key = doctorKey.pText();
  if (acceptedDoctors.count(key)) return 1;
  Record row;
  const String stored = doctorKey.length() ? storedPassword(doctorKey, row) : String();
  // A doctor without a stored password is accepted without a question, even when ask is 0.
  if (stored.length() == 0) {
    acceptedDoctors.insert(key);
    return 1;
  }
  // With ask 0 the method only tells whether the doctor is accepted already, without showing
  // anything.
  if (!ask) return 0;
  String answer;
  // Giving no answer just ends the check; only a wrong answer is passed to guard.refuse.
  if (!guard.askPassword(text::services::kEnterDoctorPassword, answer)) return 0;
  int isOldForm = 0;
  if (!PasswordHash::check(answer, stored, isOldForm)) {
    char line[160];
    // The text serves as a printf format that takes the doctor's key; a longer line is cut to the
    // buffer.
    std::snprintf(line, sizeof line, String(text::services::kDoctorRefusedLog, 1).pText(), doctorKey.pText());
    guard.refuse(String(line));
    return 0;
  }
  // The typed password is at hand only here, so this is where an old form can be replaced by a new
  // hash. If no hash could be made, the stored value stays, as an empty one would remove the
  // password.
  if (isOldForm) {
    const String hashed = PasswordHash::make(answer);
    if (hashed.length()) rewritePassword(row, hashed);
  }
  acceptedDoctors.insert(key);
  return 1;
}

Record DoctorLogOn::doctorHoursRecord(const String& providerNumber, int reload) {
  if (providerNumber.length() == 0) return Record();
  // Only the hours of the logged-on doctor are kept; those of other providers are read from the
  // table at each call.
  const bool isLoggedOnDoctor = providerNumber == doctorRecord.getString(logondoctor::kProvider);
  if (!reload && isLoggedOnDoctor) return doctorHours;
  Vue view;
  List links(1);
  // Field n is column n, so the hours record can be read by column number.
  for (int n = 0; n < kDocHourColumns; ++n) links.insert(new Link(n, kChar, n, 0, 0));
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(locator.tablePath(tbl::kDocthour, 0)));
  view.setDataBases(paths);
  view.body()->indexNumber = tag::docthour::kProvider;
  String key(providerNumber);
  int found = 0;
  Record hours = view.seek(key, found);
  // The provider number is compared again, so a row of another provider is not returned as a
  // match.
  if (!found || !(hours.getString(1) == providerNumber)) hours = Record();
  // A missing row is kept as a blank record too, which removes the hours of the doctor before.
  if (isLoggedOnDoctor) doctorHours = hours;
  return hours;
}

void DoctorLogOn::loadDoctor(const Record& chosen) {
  Vue view;
  openDoctorView(view, locator);
  Record from(chosen);
  int none = 0;
  // A step of 0 from the picked record reads the same row again, now with all the fields of the
  // doctor view.
  doctorRecord = view.goOffSet(from, none, 0);
}

void DoctorLogOn::loadLaboratory() {
  // Emptied first, so that a doctor without a default laboratory does not go on with the one of
  // the doctor before. The loop relies on these fields having consecutive numbers.
  for (int f = SiteSettings::kLabKey; f <= SiteSettings::kLabPrefix; ++f) {
    settings.setupRecord.setString(String(), f);
  }
  using namespace col::lablist;
  Vue view;
  openView(view,
           {{0, kChar, kKey, 0, 0},
            {3, kChar | kNode, kDoctor, 0, 0},
            {4, kChar | kRelateTable1, kLab, 0, 0},
            {5, kChar, kAccount, 0, 0},
            {7, kChar, kDefault, 0, 0},
            {8, kChar, col::lab::kName, 1, 0},
            {10, kChar, col::lab::kCodetable, 1, 0},
            {11, kChar, col::lab::kPlugin, 1, 0}},
           {tbl::kLablist, tbl::kLab}, locator, tag::lablist::kDoctor);
  Record node;
  // Field 3 is the view's node field, so the walk below meets only this doctor's laboratories.
  node.setString(doctorRecord.getString(logondoctor::kKey), 3);
  view.setNodeRecord(node);
  for (Record row = view.goBeg(); !row.isBlank();) {
    // The first row with anything in its default field is taken, and the walk ends.
    if (row.getString(7).length()) {
      settings.setupRecord.setString(row.getString(4), SiteSettings::kLabKey);
      settings.setupRecord.setString(row.getString(5), SiteSettings::kLabAccount);
      settings.setupRecord.setString(row.getString(10), SiteSettings::kLabCodeTable);
      settings.setupRecord.setString(row.getString(11), SiteSettings::kLabPrefix);
      settings.setupRecord.setString(row.getString(8), SiteSettings::kLabName);
      break;
    }
    int step = 1;
    row = view.goOffSet(row, step, 0);
    if (step != 1) break;
  }
}

void DoctorLogOn::checkMail() {
  const bool disabled = doctorRecord.getLong(logondoctor::kNoRas) != 0;
  if (disabled) return;
  if (doctorRecord.getString(logondoctor::kDialUpPassword).length() == 0) {
    MessageBeep(0);
    Record none;
    Message::make(text::services::kNotRasEnabled, text::services::kNotRasEnabledTitle, Message::kOk, Message::kStop,
                  1, none);
    return;
  }
  Vue view;
  openView(view,
           {{0, kChar, col::mail::kKey, 0, 0},
            {1, kChar | kNode, col::mail::kDoctor, 0, 0},
            {2, kChar | kNode, col::mail::kState, 0, 1}},
           {tbl::kMail}, locator, tag::mail::kState);
  Record node;
  node.setString(doctorRecord.getString(logondoctor::kProvider), 1);
  node.setString(String("U"), 2);
  view.setNodeRecord(node);
  // The node record limits the view to this doctor's rows in state U, so one row at its beginning
  // is enough to open the list.
  if (!view.goBeg().isBlank() && openMailList) openMailList();
}

// Also serves when no doctor was chosen: the name, alias, group and folder are then empty, and the
// mail is not looked at.
void DoctorLogOn::finishLogOn(const String& name) {
  if (showDoctor) showDoctor(name, doctorRecord.getString(logondoctor::kAlias), doctorRecord.getString(logondoctor::kGroup));
  String folder = doctorRecord.getString(logondoctor::kFolder);
  if (folder.length() && folder.pText()[folder.length() - 1] != '\\') {
    folder += String("\\");
    doctorRecord.setString(folder, logondoctor::kFolder);
  }
  locator.setDoctorPath(folder);
  if (isLoggedOn()) checkMail();
  if (tellDocuments) tellDocuments();
}

void DoctorLogOn::logOn() {
  const String search = cutAtComma(nameBoxText ? nameBoxText() : String());
  Record chosen;
  if (!pickDoctor || pickDoctor(chosen, search) != Message::kAnswerOk) return;
  // OK without a doctor logs the present one off, and no password is asked for.
  if (chosen.isBlank()) {
    doctorRecord = Record();
    finishLogOn(String());
    return;
  }
  if (!checkDoctorPassword(chosen.getString(0), 1)) return;
  loadDoctor(chosen);
  String name = doctorRecord.getString(logondoctor::kSurname);
  if (name.length()) {
    String first = doctorRecord.getString(logondoctor::kFirstName);
    // Only the first letter is kept, so Smith and John become "Smith, J".
    first.subString(0, 1);
    name += String(", ");
    name += first;
  }
  loadLaboratory();
  // The reload is needed: doctorRecord already holds the new provider number, so without it the
  // kept hours of the doctor before would be returned.
  doctorHoursRecord(doctorRecord.getString(logondoctor::kProvider), 1);
  finishLogOn(name);
}
