/*
 * Builds a temporary data directory, fills its tables row by row and drives a claim batch engine
 * over it. A test adds its doctors, patients, claims and items, calls start, then steps the run
 * with runUntil or runToEnd, and afterwards reads files, claims and journal rows back from disk.
 * RecordingHost stands where the engine's window would be: it stores lines, messages and queued
 * reports, and its onLine hook lets a test change the data in the middle of a run. The claim and
 * journal readers open a view of their own on each call, so they do not depend on the engine's
 * records.
 */
#include "tests/app_ministry/BatchFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "framework/core/List.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

// The line is stored before the hook runs, and the hook runs inside the engine's call, so whatever
// it changes is in place before the engine goes on.
void RecordingHost::appendProgressLine(const String& line) {
  lines.emplace_back(line.pText());
  if (onLine) onLine(lines.back());
}

// Title and text are joined with " / ", so messagesWith can match either part or both. Buttons
// that include the Yes bit get questionAnswer; other messages get 8.
int RecordingHost::showMessage(const String& text, const String& title, int buttons, int) {
  messages.push_back(std::string(title.pText()) + " / " + text.pText());
  constexpr int kYesButton = 0x010;
  return (buttons & kYesButton) ? questionAnswer : 8;
}

void RecordingHost::queueRunReports(std::int32_t requestId, int documentNumber, const std::vector<String>& texts,
                                    const std::vector<int>& flags) {
  QueuedReports q{requestId, documentNumber, {}, flags};
  for (const String& t : texts) q.stamps.emplace_back(t.pText());
  queued.push_back(q);
}

// Counts lines that contain the text, not occurrences: a line holding it twice adds 1.
int RecordingHost::linesWith(const std::string& text) const {
  int n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos;
  return n;
}

int RecordingHost::messagesWith(const std::string& text) const {
  int n = 0;
  for (const std::string& m : messages) n += m.find(text) != std::string::npos;
  return n;
}

namespace {

// Field 0 is the claim key and the requested columns follow from field 1 in the order given. The
// view is ordered by the claim key, which is why callers can seek with a bare key.
Vue claimView(const std::string& data, std::initializer_list<int> columns) {
  List links(1);
  links.insert(new Link(0, 0x88, col::claim::kClaimkey, 0, 0));
  int field = 1;
  for (int c : columns) links.insert(new Link(field++, Link::linkCharacter, c, 0, 0));
  List paths(1);
  paths.insert(new String((data + "CLAIM").c_str()));
  Vue view;
  view.setLinks(links);
  view.setDataBases(paths);
  view.body()->indexNumber = tag::claim::kClaimkey;
  return view;
}

}  // namespace

// The directory has to exist before the engine is made over it. EXPECT is used because the ASSERT
// macros return from the function, which a constructor does not allow.
BatchFixture::BatchFixture() {
  folder = std::make_unique<kvo::test::DataFolder>("kvomoh-");
  data = folder->folder + "\\";
  mkdata::DataDirectoryOptions options;
  options.demo.today = mkdata::dayNumber({2024, 3, 15});
  mkdata::EngineStore store;
  mkdata::DataDirectoryReport report;
  EXPECT_TRUE(mkdata::createDataDirectory(folder->folder, options, store, report)) << report.error;
  engine = std::make_unique<ClaimBatchEngine>(host);
}

// Lets the engine go first, while the host it refers to and the data folder still exist.
BatchFixture::~BatchFixture() { engine.reset(); }

// Opens, writes and closes the table for a single row, so nothing stays open between rows. A
// failed ASSERT leaves this function but not the calling test, which goes on with the failure
// recorded.
void BatchFixture::append(const char* table, const mkdata::Row& row) {
  mkdata::EngineStore store;
  std::string error;
  auto appender = store.openForAppend(data + table, row.table(), error);
  ASSERT_TRUE(appender) << error;
  ASSERT_TRUE(appender->append(row.values()));
  ASSERT_TRUE(appender->close());
}

void BatchFixture::addDoctor(const std::string& key, const std::string& group, const std::string& provider,
                             bool isDiskette, const std::string& payee) {
  mkdata::Row row(*schema::tableByName("DOCTOR"));
  row.set("KEY", key).set("SURNAME", "HARTLEY").set("FIRSTNAME", "SUSAN").set("PROVIDER", provider);
  row.set("GROUPNO", group).set("SPECIALTY", "00").set("ALIAS", "SH").set("NORAS", isDiskette);
  row.set("MOHOFFICE", "N").set("PAYEE", payee).set("LOCATION", "");
  append("DOCTOR", row);
  // Kept in the order key, group, provider, diskette flag, payee; doctorRecord reads these by
  // position, so both must change together.
  doctors.push_back({key, group, provider, isDiskette ? "1" : "0", payee});
}

void BatchFixture::addPatient(const std::string& key, const std::string& healthNo, const std::string& province,
                              const std::string& sex, const std::string& surname) {
  mkdata::Row row(*schema::tableByName("PATIENT"));
  // The first name, birth date and version code are fixed here, and the expected claim files in
  // the tests repeat them.
  row.set("PATKEY", key).set("SURNAME", surname).set("FIRSTNAME", "ANNE").set("BIRTHDATE", "19600115");
  row.set("HEALTHNO", healthNo).set("HCPROV", province).set("VERSION", "ab").set("SEX", sex);
  append("PATIENT", row);
}

void BatchFixture::addReferrer(const std::string& key, const std::string& number) {
  mkdata::Row row(*schema::tableByName("REFER"));
  row.set("KEY", key).set("SURNAME", "JONES").set("DOCTORNO", number);
  append("REFER", row);
}

void BatchFixture::addHospital(const std::string& key, const std::string& number) {
  mkdata::Row row(*schema::tableByName("HOSPITAL"));
  row.set("KEY", key).set("HOSPNO", number).set("DESC", "GENERAL");
  append("HOSPITAL", row);
}

void BatchFixture::addClaim(const ClaimSpec& c) {
  mkdata::Row row(*schema::tableByName("CLAIM"));
  row.set("CLAIMKEY", c.key).set("DOCTOR", c.doctorKey).set("PATKEY", c.patientKey).set("PAYER", c.payer);
  row.set("REFERKEY", c.referKey).set("HOSPKEY", c.hospitalKey).set("CLAIMDATE", c.claimDate);
  row.set("ADMITDATE", c.admitDate).set("STATUS", std::string(1, c.status));
  row.set("PAYPROG", std::to_string(c.payProgram)).set("INHOSP", c.isInHospital);
  row.set("MANREVIEW", c.isManualReview).set("CLAIMNO", c.claimNo).set("MANUALNOTE", c.note);
  append("CLAIM", row);
}

void BatchFixture::addItem(const ItemSpec& i) {
  // Static, so item keys go on counting across fixtures (I1, I2 and so on) and do not repeat
  // within one test process.
  static int serial = 0;
  mkdata::Row row(*schema::tableByName("SERVICE"));
  row.set("ITEMKEY", "I" + std::to_string(++serial)).set("CLAIMKEY", i.claimKey).set("FEECODE", i.feeCode);
  row.set("SUFFIX", "A").set("DIAGCODE", i.diag).set("UNITS", i.units).set("RFLAG", i.rMark);
  row.set("SERVDATE", i.date).set("FEESUB", i.fee);
  append("SERVICE", row);
}

// With the defaults of the two specs this is patient P1, doctor D1 and one A007 item of 33.70,
// dated 20240310.
void BatchFixture::addSimpleClaim(const std::string& key, const std::string& claimNo, char status) {
  ClaimSpec c;
  c.key = key;
  c.claimNo = claimNo;
  c.status = status;
  addClaim(c);
  ItemSpec i;
  i.claimKey = key;
  addItem(i);
}

// Rebuilds the record from what addDoctor remembered, not from the table. A key that was not added
// gives a record with no field set, and if a key was added twice the later one wins.
Record BatchFixture::doctorRecord(const std::string& key) {
  Record r;
  for (const auto& d : doctors) {
    if (d[0] != key) continue;
    using F = ClaimBatchEngine::DoctorField;
    r.setString(String(d[0].c_str()), F::kKey);
    r.setString(String("HARTLEY"), F::kSurname);
    r.setString(String("SUSAN"), F::kFirstName);
    r.setString(String(d[2].c_str()), F::kProvider);
    r.setString(String(d[1].c_str()), F::kGroup);
    r.setString(String("00"), F::kSpecialty);
    r.setLong(d[3] == "1", F::kNoRas);
    r.setString(String("N"), F::kOfficeCode);
    r.setString(String(d[4].c_str()), F::kPayee);
  }
  return r;
}

BatchOptions BatchFixture::completedOptions() const {
  BatchOptions o;
  o.isBillClaims = 1;
  o.isCompletedCorrected = 1;
  return o;
}

BatchSettings BatchFixture::settings() const {
  BatchSettings s;
  s.dataDirectory = String(data.c_str());
  s.tableFolder = s.dataDirectory;
  s.siteNo = String("0");
  return s;
}

void BatchFixture::start(const std::vector<std::string>& doctorKeys, const BatchOptions& options,
                         const BatchSettings& s) {
  std::vector<Record> records;
  for (const std::string& key : doctorKeys) records.push_back(doctorRecord(key));
  engine->start(records, options, s);
}

// The state is checked before each tick, so a run that has already stopped costs none. True means
// either that the engine stopped or that pred held; a caller who needs to know which has to look
// itself. The limit is 20000 ticks of 100 each.
bool BatchFixture::runUntil(const std::function<bool()>& pred) {
  for (int i = 0; i < 20000; ++i) {
    if (!engine->isRunning() || (pred && pred())) return true;
    // The clock moves first, so that a timer now due is handled by the pump that follows.
    harness.advanceClock(100);
    harness.pumpPending();
  }
  return false;
}

bool BatchFixture::runToEnd() { return runUntil(nullptr); }

// Binary mode keeps line ends and the end-of-file byte as written. A missing file reads as an
// empty string, so use exists to tell the two apart.
std::string BatchFixture::read(const std::string& relativePath) const {
  std::ifstream in(data + relativePath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True for a folder as well as for a file.
bool BatchFixture::exists(const std::string& relativePath) const {
  return GetFileAttributesA((data + relativePath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> BatchFixture::filesIn(const std::string& relativeFolder) const {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((data + relativeFolder + "\\*").c_str(), &found);
  // A folder that does not exist gives an empty list, the same as an empty folder.
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  // FindNextFileA promises no order, and the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string BatchFixture::claimColumn(const std::string& key, int column) {
  Vue view = claimView(data, {column});
  String k(key.c_str());
  int found = 0;
  Record r = view.seek(k, found);
  // "(none)" marks a claim that is not in the table, as distinct from a column that is empty.
  // Padding is trimmed so that tests can compare plain text.
  return found ? std::string(String(r.getString(1)).trim().pText()) : std::string("(none)");
}

std::vector<std::vector<std::string>> BatchFixture::moneyRows() {
  List links(1);
  // Field numbers equal column numbers, so a test can index a row with the col::money constants.
  for (int c = 0; c <= col::money::kCorrected; ++c) {
    long flags = c == col::money::kDate ? Link::linkDate
                 : c == col::money::kRowtype ? Link::linkNumeric
                 : c == col::money::kCorrected ? Link::linkLogical
                                                : Link::linkCharacter;
    links.insert(new Link(c, c == 0 ? 0x88 : flags, c, 0, 0));
  }
  List paths(1);
  paths.insert(new String((data + "MONEY").c_str()));
  Vue view;
  view.setLinks(links);
  view.setDataBases(paths);
  view.body()->indexNumber = tag::money::kKey;
  std::vector<std::vector<std::string>> rows;
  Record r = view.goBeg();
  while (!r.isBlank()) {
    std::vector<std::string> row;
    for (int c = 0; c <= col::money::kCorrected; ++c) {
      bool isNumber = c == col::money::kDate || c == col::money::kRowtype || c == col::money::kCorrected;
      // Numbers and the logical column become decimal text, which is why tests compare kCorrected
      // with "0" and "1".
      row.push_back(isNumber ? std::to_string(r.getLong(c)) : std::string(String(r.getString(c)).trim().pText()));
    }
    rows.push_back(row);
    int n = 1;
    r = view.goOffSet(r, n, 0);
    // The step comes back as 0 when there is no further row.
    if (n == 0) break;
  }
  return rows;
}

void BatchFixture::setClaimStatus(const std::string& key, const char* status) {
  Vue view = claimView(data, {col::claim::kStatus});
  String k(key.c_str());
  int found = 0;
  Record r = view.seek(k, found);
  ASSERT_TRUE(found);
  r.setString(String(status), 1);
  String noKey;
  view.write(r, noKey);
  // Checked so that a refused write fails here and is not mistaken later for something the engine
  // did.
  ASSERT_EQ(view.writeCode(), vcOk);
}

// The seek has to succeed first, since del works on the record it returns; the deleted flag then
// confirms that the row went.
void BatchFixture::deleteClaim(const std::string& key) {
  Vue view = claimView(data, {col::claim::kStatus});
  String k(key.c_str());
  int found = 0;
  Record r = view.seek(k, found);
  ASSERT_TRUE(found);
  int deleted = 0;
  view.del(r, 0, deleted);
  ASSERT_TRUE(deleted);
}
