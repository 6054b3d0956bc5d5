/*
 * Sets up a data directory with one doctor and connects the request writer to it through
 * callbacks, so that tests can make requests without the running program. The callbacks look at
 * the fixture when they are called, so a test that changes isObecOn changes the next request.
 * Status texts and setup flags gather in vectors, and the other methods read back patient rows and
 * the bytes of the request folder.
 */
#include "tests/app_obec/ObecFixture.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "framework/core/Date.h"
#include "schema/Columns.h"

namespace pc = col::patient;

ObecFixture::ObecFixture() {
  doctorKey = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "WELBY"},
                          {col::doctor::kProvider, "123456"},
                          {col::doctor::kGroupno, "1234"},
                          {col::doctor::kRaspasswd, "SECRET"}});
  obec.dataDirectory = [this] { return d.dataDirectory(); };
  obec.isObecOn = [this] { return isObecOn; };
  obec.nextNumber = [this](int counter, int useDataSource, int startIfBlank) {
    return d.frame().nextNumber(counter, useDataSource, startIfBlank);
  };
  obec.isCommStation = [] { return 1; };
  obec.isUpgradeRunning = [] { return 0; };
  obec.appointmentDays = [] { return 3; };
  obec.showStatus = [this](const String& text) { statuses.push_back(text.pText()); };
  obec.writeSetupFlag = [this](int field, long value) { setupFlags.emplace_back(field, value); };
  // A document that asks the frame for an eligibility request ends in the same writer the tests
  // call directly, with both last arguments 0, as for an ordinary request.
  d.frame().onEligibilityRequest = [this](Record& record, int keyField) {
    return obec.writeObecRequest(keyField, record, 0, 0);
  };
}

std::string ObecFixture::addPatient(const char* healthNumber, const char* version, const char* province,
                                    const char* status, const char* answerDate) {
  return d.addRow(tbl::kPatient, {{pc::kSurname, "ELIGIBLE"},
                                  {pc::kFirstname, "PAT"},
                                  {pc::kBirthdate, "19600101"},
                                  {pc::kHealthno, healthNumber},
                                  {pc::kHcprov, province},
                                  {pc::kVersion, version},
                                  {pc::kSex, "M"},
                                  {pc::kStatus, status},
                                  {pc::kObecdate, answerDate}});
}

std::string ObecFixture::patientColumn(const std::string& key, int column) {
  for (Record& r : d.rows(tbl::kPatient))
    if (kvo::test::DocumentHarness::str(r, pc::kPatkey) == key) return kvo::test::DocumentHarness::str(r, column);
  // Tells a patient who is not in the table from one whose column is empty.
  return "(none)";
}

std::string ObecFixture::patientDate(const std::string& key, int column) {
  for (Record& r : d.rows(tbl::kPatient)) {
    if (kvo::test::DocumentHarness::str(r, pc::kPatkey) != key) continue;
    const long day = r.getLong(column);
    // A blank date can come back as 0 or as Date::kBlank; both must give the empty string.
    if (day == 0 || day == Date::kBlank) return std::string();
    return Date(day).ansi(0).pText();
  }
  return "(none)";
}

std::string ObecFixture::requestFolder() { return d.dataDirectory() + "RAS\\OUT\\OBEC\\"; }

std::vector<std::string> ObecFixture::requestFiles() {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((requestFolder() + "*").c_str(), &found);
  // A folder not yet created also ends here, so tests may ask for files before the first request.
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}

std::vector<std::string> ObecFixture::requestLines() {
  std::vector<std::string> lines;
  for (const std::string& name : requestFiles()) {
    std::ifstream in(requestFolder() + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    // Lines lie 20 bytes apart and lose their last two: 40 bytes give the pieces at 0 and 20, 18
    // long. A tail under 20 bytes is left out.
    for (std::size_t at = 0; at + 20 <= bytes.size(); at += 20) lines.push_back(bytes.substr(at, 18));
  }
  return lines;
}
