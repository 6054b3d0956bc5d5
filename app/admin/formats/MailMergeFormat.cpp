/*
 * Builds the lines of a comma-separated list. headerLine and recordLine both go through line,
 * which joins the values and closes with CR LF; only record values have their inner quotes
 * doubled, since the header's fixed names contain none.
 */
#include "app/admin/formats/MailMergeFormat.h"

namespace mailmerge {

namespace {

// The value 6" cast becomes "6"" cast" with its outer quotes.
std::string quoted(const std::string& value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string line(const std::array<std::string, kFieldCount>& values, bool asIs) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += asIs ? "\"" + values[i] + "\"" : quoted(values[i]);
  }
  return out + "\r\n";
}

}  // namespace

const std::array<const char*, kFieldCount>& fieldNames() {
  // A value is matched to its name by position alone, so a changed order must also be made where
  // Values is filled. Too few names would leave null pointers, which headerLine cannot turn into
  // strings.
  static const std::array<const char*, kFieldCount> names = {
      "FIRSTNAME", "SURNAME",    "ADDR1",      "ADDR2",      "CITY",     "PROVINCE",  "POSTAL",
      "PHONENO",   "BUSNO",      "HEALTHNO",   "VERSION",    "BIRTHDATE", "CHARTNO",  "SUBCHARTNO",
      "DFIRSTNAME", "DSURNAME",  "DOCTORNO",   "GROUPNO",    "SPECIALITY", "DADDR1",  "DADDR2",
      "DCITY",     "DPROVINCE",  "DPOSTAL",    "DPHONENO",   "RFIRSTNAME", "RSURNAME", "RDOCTORNO",
      "RADDR1",    "RADDR2",     "RCITY",      "RPROVINCE",  "RPOSTAL",  "RPHONENO",  "RBUSNO"};
  return names;
}

std::string headerLine() {
  std::array<std::string, kFieldCount> names;
  for (std::size_t i = 0; i < kFieldCount; ++i) names[i] = fieldNames()[i];
  return line(names, true);
}

std::string recordLine(const Values& values) { return line(values, false); }

}  // namespace mailmerge
