#pragma once

#include <string>
#include <string_view>

// The rules behind the patient header of every patient-bound document: the
// Ontario health-number check, what makes a patient's data complete, and the
// status letter and caption that follow from them.
namespace patients {

// A valid Ontario health number: exactly ten digits whose tenth is the
// check digit of the first nine (Luhn, mod 10). Letters or blanks never
// pass, whatever arithmetic their codes would give.
bool isValidHealthNumber(std::string_view number);

// The header fields that decide whether a patient's data are complete.
struct PatientFacts {
  std::string surname;
  std::string firstName;
  bool hasBirthDate = false;
  std::string healthNumber;
  std::string cardProvince;
  std::string sex;
};

// Record fields of the patient header that completeness names.
constexpr int kBirthDateField = 4;
constexpr int kHealthNumberField = 5;
constexpr int kCardProvinceField = 6;
constexpr int kSexField = 8;

// Complete: the birth date, a health number (or the card province "XX",
// no card), the card province and the sex are all there. A patient without
// both names counts as complete: the form's required-field check stops it.
bool isComplete(const PatientFacts& facts);
// The first missing field of an incomplete patient, in the order the user
// is sent to: birth date, health number, province, otherwise sex.
int firstMissingField(const PatientFacts& facts);

// The status letter a save leaves: "I" for an incomplete patient, an "I"
// cleared once complete, a "V" (version code outdated) cleared when the
// version code changed; "R" and "O" stay.
std::string statusAfterSave(std::string_view status, bool versionChanged, bool complete);

// The window caption's suffix for a status letter; empty for any other.
std::string statusSuffix(std::string_view status);

// Trailing blanks removed.
std::string trimmed(std::string_view text);

}  // namespace patients
