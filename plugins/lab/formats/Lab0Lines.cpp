/*
 * Builds each line as a leading literal, fixed-width fields and the given line end. Nothing marks
 * where a field ends, so the order and widths here are the file format.
 */
#include "plugins/lab/formats/Lab0Lines.h"

#include "plugins/lab/formats/FixedField.h"

namespace kvo::lab0 {

using kvo::lab::field;

namespace {

// Changes only a to z, whatever the locale; accented bytes stay as they are.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

std::string signOnLine(std::string_view group, std::string_view provider, std::string_view lineEnd) {
  return "LAB.000" + field(group, 4) + field(provider, 6) + std::string(lineEnd);
}

std::string headerLine(std::string_view batchName, std::string_view todayDDMMMYY, std::string_view lineEnd) {
  return "F" + field(upper(batchName), 12) + field(todayDDMMMYY, 9) + "1" + std::string(lineEnd);
}

std::string patientLine(const PatientLine& p, std::string_view separator, std::string_view hcp,
                        std::string_view lineEnd) {
  // The widths below add up to 160 characters with this letter, before the line end.
  std::string line = "H";
  line += field(p.requisitionNo, 8);
  line += field(p.provider, 6);
  line += field(p.patientKey, 10);
  line += field(p.surname, 20);
  line += field(p.firstName, 15);
  // Both address lines share 30 columns, so with a two-character separator a first line of 28 or
  // more leaves no room for the second.
  line += field(p.address1 + std::string(separator) + p.address2, 30);
  line += field(p.city, 20);
  line += field(p.province, 2);
  line += field(p.postalCode, 7);
  line += field(p.healthNo, 12);
  line += field(p.versionCode, 2);
  line += field(hcp, 3);
  line += field(p.birthDate, 9);
  line += field(p.phone, 14);
  line += field(p.sex, 1);
  return line + std::string(lineEnd);
}

std::string testLine(std::string_view requisitionNo, std::string_view testCode, std::string_view lineEnd) {
  return "D" + field(requisitionNo, 8) + field(testCode, 4) + std::string(lineEnd);
}

std::string footerLine(std::string_view batchName, std::string_view lineEnd) {
  // These are the 13 characters of kFooterLength; the line end comes on top.
  return "E" + field(upper(batchName), 12) + std::string(lineEnd);
}

}  // namespace kvo::lab0
