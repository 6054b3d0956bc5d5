/*
 * Turns the rows of a demo practice into files such as a doctor would receive. DemoInbox passes
 * each row on unchanged while noting the first doctor, the patients' cards and that doctor's
 * batched claims; write is called afterwards and builds the files from these notes alone. The
 * first noted claim goes into the error report and the others into the remittance. The notes
 * depend on row order: the doctor and the patients must come before the claims, and a claim's
 * items before the claim.
 */
#include "tools/mkdata/DemoInbox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/mkdata/Calendar.h"

namespace mkdata {
namespace {

namespace fs = std::filesystem;

// Without the CR LF that record() adds, so a line takes 81 bytes in the file.
constexpr std::size_t kRemittanceLength = 79;
constexpr std::size_t kErrorReportLength = 79;

// A negative column number, or a row too short to reach the column, gives an empty string instead
// of an error.
std::string column(const schema::Table& table, const std::vector<std::string>& values, const char* pName) {
  const int at = schema::columnNumber(table, pName);
  return at >= 0 && static_cast<std::size_t>(at) < values.size() ? values[static_cast<std::size_t>(at)] : std::string();
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::size_t first = 0;
  while (first < s.size() && s[first] == ' ') ++first;
  return s.substr(first);
}

// A record of the given length: blanks but for the texts at their 1-based
// columns, ended by CR LF.
std::string record(std::size_t length, const std::vector<std::pair<std::size_t, std::string>>& texts) {
  std::string s(length, ' ');
  // Columns count from 1, so each position must lie between 1 and length. A text that would run
  // past the end is cut, which keeps the record at its fixed length.
  for (const auto& [at, text] : texts) s.replace(at - 1, std::min(text.size(), length - at + 1), text);
  return s + "\r\n";
}

// An amount text as whole cents, digits only.
long long cents(const std::string& amount) {
  // Blanks and signs are skipped, missing decimals are filled with zeros and a third decimal is
  // dropped: "     33.70" gives 3370, "12.5" gives 1250, "7" gives 700 and "12.345" gives 1234.
  long long value = 0;
  bool isDecimal = false;
  int decimals = 0;
  for (char c : amount) {
    if (c == '.') isDecimal = true;
    if (c < '0' || c > '9') continue;
    if (isDecimal && decimals == 2) break;
    value = value * 10 + (c - '0');
    if (isDecimal) ++decimals;
  }
  while (decimals++ < 2) value *= 10;
  return value;
}

// Pads with zeros on the left: 3370 at width 6 gives 003370. The width is a minimum, so a larger
// number is not cut, and a negative one is written as zero.
std::string digits(long long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, value < 0 ? 0 : value);
  return text;
}

char monthLetterOf(int day) { return static_cast<char>('A' + civilDate(day).month - 1); }

}  // namespace

// Takes its notes first and then returns the next target's answer, so a refused row still shows up
// as a failure to the writer.
bool DemoInbox::append(const schema::Table& table, const std::vector<std::string>& values) {
  const std::string name = table.pName;
  if (name == "DOCTOR" && doctorKey.empty()) {
    doctorKey = column(table, values, "KEY");
    provider = trimmed(column(table, values, "PROVIDER"));
    const std::string group = trimmed(column(table, values, "GROUPNO"));
    // A blank or all-zero group means the doctor bills alone, and the inbox folder is then named
    // after the provider number.
    folder = group.empty() || group == "0000" ? provider : group;
  } else if (name == "PATIENT") {
    // The fields are refilled until a patient with a health number comes by, so patients without a
    // card are passed over for the laboratory report.
    if (labHealthNo.empty()) {
      labSurname = trimmed(column(table, values, "SURNAME"));
      labFirstName = trimmed(column(table, values, "FIRSTNAME"));
      labBirthDate = trimmed(column(table, values, "BIRTHDATE"));
      labSex = trimmed(column(table, values, "SEX"));
      labHealthNo = trimmed(column(table, values, "HEALTHNO"));
    }
    cards[column(table, values, "PATKEY")] = {column(table, values, "HEALTHNO"), column(table, values, "VERSION")};
  } else if (name == "CLAIM" && column(table, values, "DOCTOR") == doctorKey && column(table, values, "STATUS") == "T" &&
             column(table, values, "PAYPROG") == "0") {
    const auto card = cards.find(column(table, values, "PATKEY"));
    const auto none = std::pair<std::string, std::string>();
    const auto& [healthNo, version] = card == cards.end() ? none : card->second;
    const std::string key = column(table, values, "CLAIMKEY");
    // The items are moved out of the map because nothing asks for them again. Items of the
    // doctor's claims that are not batched simply stay there unused.
    claims.push_back({key, column(table, values, "CLAIMNO"), healthNo, version, std::move(items[key])});
  } else if (name == "SERVICE" && column(table, values, "DOCTOR") == doctorKey) {
    // A claim's items are written before the claim itself.
    items[column(table, values, "CLAIMKEY")].push_back({column(table, values, "FEECODE"),
                                                        column(table, values, "SUFFIX"),
                                                        column(table, values, "SERVDATE"),
                                                        column(table, values, "FEESUB")});
  }
  return next.append(table, values);
}

std::string DemoInbox::remittance(int today) const {
  std::string out = record(kRemittanceLength, {{1, "HR1V03"}, {22, dateText(today)}, {70, "CHQ00001"}});
  bool isPartPaid = false;
  // Starts at 1 because claim 0 is the one the error report refuses.
  for (std::size_t c = 1; c < claims.size(); ++c) {
    const Claim& claim = claims[c];
    out += record(kRemittanceLength, {{1, "HR4"}, {4, "DEMO" + digits(static_cast<long long>(c), 7)}, {16, provider},
                                      {24, claim.claimNo}, {51, "ON"}, {53, claim.healthNo}, {65, claim.versionCode}});
    for (const Item& item : claim.items) {
      const long long submitted = cents(item.submitted);
      // One item of the run is paid short, with the reason code for it.
      const bool isShort = !isPartPaid && submitted > 500;
      // Amounts are in cents: the first item above 500 is paid 500 less, so 3370 submitted gives
      // 2870 paid. From then on isPartPaid keeps the other items at full payment.
      const long long paid = isShort ? submitted - 500 : submitted;
      isPartPaid = isPartPaid || isShort;
      out += record(kRemittanceLength, {{1, "HR5"}, {16, item.date}, {24, "01"}, {26, item.feeCode}, {30, item.suffix},
                                        {32, digits(submitted, 6)}, {38, digits(paid, 7)}, {45, isShort ? "30" : "  "}});
    }
  }
  return out + record(kRemittanceLength, {{1, "HR8"}, {4, "DEMO REMITTANCE: TRY IT IN THE M.O.H. BATCH WINDOW"}});
}

// Needs at least one noted claim, since front() on an empty vector is undefined; write checks this
// before calling.
std::string DemoInbox::errorReport(int today) const {
  const Claim& claim = claims.front();
  std::string out = record(kErrorReportLength, {{1, "HX1V03"}, {39, dateText(today)}});
  out += record(kErrorReportLength,
                {{1, "HXH"}, {4, claim.healthNo}, {14, claim.versionCode}, {24, claim.claimNo}, {65, "EH1"}});
  for (const Item& item : claim.items) {
    out += record(kErrorReportLength, {{1, "HXT"}, {4, item.feeCode}, {8, item.suffix}, {19, item.date}, {65, "AC4"}});
  }
  return out;
}

// Laboratory 0's report text after the file's sign-on: the patient on the
// first line, the report date after the fifth line feed, the health number
// after the seventh and the results after the tenth.
std::string DemoInbox::labResult(int today) const {
  // Turns YYYYMMDD into YY/MM/DD. A text of any other length becomes eight blanks, so the columns
  // after it do not move.
  const auto yymmdd = [](const std::string& yyyymmdd) {
    if (yyyymmdd.size() != 8) return std::string(8, ' ');
    return yyyymmdd.substr(2, 2) + "/" + yyyymmdd.substr(4, 2) + "/" + yyyymmdd.substr(6, 2);
  };
  const std::string reportDate = yymmdd(dateText(today - 1));
  const std::string birth = yymmdd(labBirthDate);
  const std::size_t width = 78;
  // The sign-on: laboratory 0 (offset 6), group and provider number.
  std::string out = "LAB.0000000" + provider;
  // Brings the sign-on to exactly 17 characters, whatever the length of the provider number.
  out.resize(17, ' ');
  out += "\r\n";
  // The substr limits fit each field to its columns: 18 characters from column 17 end at 34, just
  // before the first name at 35.
  out += record(width, {{1, "0000000001"}, {17, labSurname.substr(0, 18)}, {35, labFirstName.substr(0, 13)},
                        {48, labSex.substr(0, 1)}, {53, birth}, {63, "CITYLAB"}});
  out += record(width, {{1, "CITY MEDICAL LABORATORIES"}, {41, "TORONTO ON"}});
  out += record(width, {{1, "ORDERED BY PROVIDER " + provider}});
  out += record(width, {{1, "REQUISITION"}});
  out += record(width, {{1, "COLLECTED " + reportDate}});
  out += record(width, {{1, "REPORTED"}, {51, "REPORT DATE"}, {68, reportDate}});
  out += record(width, {{1, "STATUS: FINAL"}});
  out += record(width, {{1, "PATIENT"}, {51, "HEALTH #"}, {67, labHealthNo.substr(0, 10)}});
  out += record(width, {{1, std::string(width, '-')}});
  out += record(width, {{1, "TEST"}, {26, "RESULT"}, {38, "FLAG"}, {44, "REFERENCE"}, {58, "UNITS"}});
  out += record(width, {{1, "GLUCOSE - FASTING"}, {26, "5.4"}, {44, "3.6-6.0"}, {58, "mmol/L"}});
  out += record(width, {{1, "HEMOGLOBIN A1C"}, {26, "0.061"}, {38, "H"}, {44, "<0.060"}});
  out += record(width, {{1, "CHOLESTEROL - TOTAL"}, {26, "4.8"}, {44, "<5.2"}, {58, "mmol/L"}});
  // Ends the text with the DOS end-of-file character.
  return out + "\x1a";
}

bool DemoInbox::writeReceived(const std::string& folderPath, const std::string& name, const std::string& bytes,
                              std::string& error) const {
  std::error_code code;
  fs::create_directories(folderPath, code);
  if (code) {
    error = "could not make the inbox " + folderPath;
    return false;
  }
  const fs::path path = fs::path(folderPath) / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing before the test matters: the last buffered bytes are written here, and a failure then
  // shows in the stream's state.
  out.close();
  if (!out) {
    error = "could not write " + path.string();
    return false;
  }
  // The error code is not looked at, so a folder that cannot hold permissions does not fail the
  // run.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, code);
  return true;
}

bool DemoInbox::write(const std::string& directory, int today, std::string& error) const {
  // No doctor was noted, so there is no inbox to fill; this counts as success.
  if (folder.empty()) return true;
  const fs::path doctor = fs::path(directory) / "RAS" / "DRS" / folder / "IN";
  if (!labHealthNo.empty() && !writeReceived((doctor / "LAB").string(), "CITYLAB.001", labResult(today), error))
    return false;
  // One claim is refused and at least one other is needed to be paid, so fewer than two give no
  // Ministry files.
  if (claims.size() < 2) return true;
  // A sequence the demo's own earlier batches and remittances never reach.
  const std::string suffix = std::string(1, monthLetterOf(today)) + folder + ".990";
  return writeReceived((doctor / "MOH").string(), "E" + suffix, errorReport(today), error) &&
         writeReceived((doctor / "MOH").string(), "P" + suffix, remittance(today), error);
}

}  // namespace mkdata
