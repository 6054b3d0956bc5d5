/*
 * Checks health numbers and derives a patient's completeness, status letter and caption suffix
 * from plain values, with no state kept between calls. A save passes the result of isComplete to
 * statusAfterSave, whose letter statusSuffix can turn into caption text.
 */
#include "app/patients/rules/PatientRules.h"

namespace patients {

bool isValidHealthNumber(std::string_view number) {
  if (number.size() != 10) return false;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
  }
  int sum = 0;
  for (int i = 0; i < 9; ++i) {
    const int value = number[i] - '0';
    if (i % 2 == 0) {
      const int doubled = value * 2;
      // Adds the two digits of the doubled value: 7 gives 14, which counts as 1 + 4 = 5.
      sum += doubled / 10 + doubled % 10;
    } else {
      sum += value;
    }
  }
  // The outer % 10 turns 10 into 0: a sum of 43 needs check digit 7, a sum of 40 needs 0.
  const int check = (10 - sum % 10) % 10;
  return number[9] - '0' == check;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

bool isComplete(const PatientFacts& f) {
  if (trimmed(f.surname).empty() || trimmed(f.firstName).empty()) return true;
  return firstMissingField(f) < 0;
}

int firstMissingField(const PatientFacts& f) {
  const std::string province = trimmed(f.cardProvince);
  if (!f.hasBirthDate) return kBirthDateField;
  if (trimmed(f.healthNumber).empty() && province != "XX") return kHealthNumberField;
  if (province.empty()) return kCardProvinceField;
  if (trimmed(f.sex).empty()) return kSexField;
  return -1;
}

std::string statusAfterSave(std::string_view status, bool versionChanged, bool complete) {
  std::string letter = trimmed(status);
  if (letter == "V" && versionChanged) letter.clear();
  // Incomplete wins over every earlier letter, so even "R" becomes "I" and does not return later.
  if (!complete) return "I";
  if (letter == "I") letter.clear();
  return letter;
}

std::string statusSuffix(std::string_view status) {
  const std::string letter = trimmed(status);
  if (letter == "R") return " - Invalid Health #";
  if (letter == "O") return " - OBEC Pending";
  if (letter == "V") return " - Version Code Outdated";
  if (letter == "I") return " - Incomplete";
  return std::string();
}

}  // namespace patients
