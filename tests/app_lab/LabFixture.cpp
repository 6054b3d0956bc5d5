/*
 * Builds requisition records in memory and reads and writes whole files as raw bytes. The second
 * record is made from the first by overwriting the patient's fields, so doctor, group, status and
 * card province agree between the two, and a change to those in the first carries over.
 */
#include "tests/app_lab/LabFixture.h"

#include <fstream>
#include <sstream>

#include "framework/core/Date.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/PatientHeaderLayout.h"

namespace labfixture {

namespace {

void set(Record& r, int field, const char* text) { r.setString(String(text), field); }

}  // namespace

Record requisition(const char* key, const char* number, const char* plugin) {
  namespace ph = patientheader;
  Record r;
  set(r, labreq::kKey, key);
  set(r, ph::kPatientKey, "0000000007");
  set(r, ph::kSurname, "Smith");
  set(r, ph::kFirstName, "Anna");
  Date birth;
  birth.setDayMonthYear(20, 5, 1970);
  r.setLong(birth.dayNumber, ph::kBirthDate);
  set(r, ph::kHealthNumber, "1234567890");
  set(r, ph::kCardProvince, "ON");
  set(r, ph::kVersion, "AB");
  set(r, ph::kSex, "F");
  set(r, ph::kPhone, "4165551234");
  set(r, labreq::kPatient, "0000000007");
  set(r, labreq::kStatus, "T");
  set(r, labreq::kNumber, number);
  set(r, labreq::kProvider, "123456");
  set(r, labreq::kPlugin, plugin);
  set(r, labreq::kGroup, "0000");
  set(r, labreq::kAddress1, "12 Main St");
  set(r, labreq::kAddress2, "Apt 3");
  set(r, labreq::kCity, "Toronto");
  set(r, labreq::kPostalCode, "M5V1A1");
  return r;
}

Record secondRequisition(const char* key, const char* number) {
  namespace ph = patientheader;
  Record r = requisition(key, number);
  set(r, ph::kPatientKey, "0000000008");
  set(r, labreq::kPatient, "0000000008");
  set(r, ph::kSurname, "O'Neil\r\nFeatherstonehaugh-Smythe");
  set(r, ph::kFirstName, "Bartholomew-Alexander");
  // Values inherited from the first patient stay unless they are emptied here; without this zero
  // the birth date of 20 May 1970 would remain.
  r.setLong(0, ph::kBirthDate);
  set(r, ph::kHealthNumber, "9876543210");
  set(r, ph::kVersion, "");
  set(r, ph::kSex, "M");
  set(r, ph::kPhone, "");
  set(r, labreq::kAddress1, "45 King St\t West");
  set(r, labreq::kAddress2, "");
  set(r, labreq::kCity, "Ottawa");
  set(r, labreq::kPostalCode, "K1A0B1");
  return r;
}

std::string fileText(const std::string& path) {
  // Binary mode keeps CR LF pairs as they are on disk. A file that cannot be opened gives an empty
  // string, just as an empty file does.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  // Replaces what the file held; the stream closes at the end of the function, so the bytes can be
  // read back straight away.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace labfixture
