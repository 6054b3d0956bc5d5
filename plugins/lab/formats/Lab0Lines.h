#pragma once

#include <string>
#include <string_view>

// The lines of laboratory 0's requisition batch file. Every field is cut or
// filled with blanks on the right to its width (kvo::lab::field), so every
// line keeps its length. Lines end with the given line end (CR LF).
namespace kvo::lab0 {

constexpr std::size_t kFooterLength = 13;

// The patient line's fields, as the requisition record holds them.
struct PatientLine {
  std::string requisitionNo;
  std::string provider;
  std::string patientKey;
  std::string surname;
  std::string firstName;
  std::string address1;
  std::string address2;
  std::string city;
  std::string province;
  std::string postalCode;
  std::string healthNo;
  std::string versionCode;
  std::string birthDate;  // DD-MMM-YY or nine blanks
  std::string phone;      // already in its (999) 999-9999 form
  std::string sex;
};

std::string signOnLine(std::string_view group, std::string_view provider, std::string_view lineEnd);
std::string headerLine(std::string_view batchName, std::string_view todayDDMMMYY, std::string_view lineEnd);
// separator joins the two address lines (", ").
std::string patientLine(const PatientLine& p, std::string_view separator, std::string_view hcp,
                        std::string_view lineEnd);
std::string testLine(std::string_view requisitionNo, std::string_view testCode, std::string_view lineEnd);
std::string footerLine(std::string_view batchName, std::string_view lineEnd);

}  // namespace kvo::lab0
