/*
 * Writes a practice whose rows follow from the claim count and the given day alone, with no random
 * draws, so the same arguments give the same rows. One doctor comes first, then the patients, then
 * each claim's items followed by the claim itself. A single serial number supplies the keys of all
 * these records, and later rows refer to earlier keys. The first refused row ends the run with the
 * table's name in the error text.
 */
#include "tools/mkdata/BatchPractice.h"

#include "tools/mkdata/HealthNumber.h"

#include <cstdio>

#include <vector>

#include "tools/mkdata/Calendar.h"

namespace mkdata {

namespace {

// The sum is made in long long because 3000000000 does not fit a signed 32-bit integer.
std::string keyText(long long n) { return std::to_string(3000000000LL + n); }

std::string amountText(long long cents) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%10.2f", static_cast<double>(cents) / 100.0);
  return buffer;
}

bool put(RowTarget& target, const Row& row, std::string& error) {
  if (target.append(row.table(), row.values())) return true;
  error = std::string("could not add a row to ") + row.table().pName;
  return false;
}

}  // namespace

bool writeBatchPractice(RowTarget& target, int today, int claims, std::string& error) {
  static const char* const feeCodes[] = {"A007", "A001", "E078", "K013", "G365"};
  static const long long fees[] = {3370, 2145, 1525, 6190, 595};
  // One patient per claim up to a thousand: 250 claims give 250 patients and 5000 give 1000. At
  // least one is made even for no claims, so the remainder by patients below can't divide by zero.
  const int patients = claims < 1000 ? (claims > 0 ? claims : 1) : 1000;
  long long serial = 0;
  Row doctor(*schema::tableByName("DOCTOR"));
  const std::string doctorKey = keyText(serial++);
  doctor.set("KEY", doctorKey).set("SURNAME", "HARTLEY").set("FIRSTNAME", "SUSAN").set("PROVIDER", "012345");
  doctor.set("GROUPNO", "1234").set("SPECIALTY", "00").set("ALIAS", "SH").set("NORAS", false);
  doctor.set("MOHOFFICE", "N").set("PAYEE", "P").set("SUFFIX", "A");
  if (!put(target, doctor, error)) return false;

  Row patient(*schema::tableByName("PATIENT"));
  std::vector<std::string> patientKeys;
  for (int p = 0; p < patients; ++p) {
    patientKeys.push_back(keyText(serial++));
    patient.clear();
    char firstNine[16];
    // The step keeps the numbers distinct and nine digits long: the first is 100000000 and the
    // last possible, for p = 999, is 107911081. The check digit is worked out from these nine and
    // added as the tenth.
    std::snprintf(firstNine, sizeof firstNine, "%09d", 100000000 + p * 7919);
    const std::string health = firstNine + std::to_string(healthNumberCheckDigit(firstNine));
    patient.set("PATKEY", patientKeys.back()).set("SURNAME", "PATIENT" + std::to_string(p));
    // Ages are spread by five days a patient, from 9000 days (about 24 years) to 13995 days (about
    // 38 years).
    patient.set("FIRSTNAME", "ANNE").set("BIRTHDATE", dateText(today - 9000 - p * 5)).set("HEALTHNO", health);
    patient.set("HCPROV", "ON").set("VERSION", "AB").set("SEX", p % 2 ? "M" : "F");
    if (!put(target, patient, error)) return false;
  }

  Row claim(*schema::tableByName("CLAIM"));
  Row item(*schema::tableByName("SERVICE"));
  for (int c = 0; c < claims; ++c) {
    // Taken before the items' keys, because each item carries it. With a single claim the doctor
    // has 3000000000, the patient 3000000001, the claim 3000000002 and its first item 3000000003.
    const std::string claimKey = keyText(serial++);
    // Runs from yesterday for c = 0 back to 28 days ago for c = 27, then starts over.
    const int day = today - 1 - c % 28;
    const std::string& patientKey = patientKeys[static_cast<std::size_t>(c % patients)];
    long long amount = 0;
    const int items = 1 + c % 3;
    for (int i = 0; i < items; ++i) {
      // The same index picks the code and the fee, so both lists must stay in step, and the 5 must
      // match their length. For c = 4 there are two items, with indexes 4 and 0: 595 + 3370 = 3965
      // cents, written as 39.65 in the claim.
      const int code = (c + i) % 5;
      amount += fees[code];
      item.clear();
      item.set("ITEMKEY", keyText(serial++)).set("CLAIMKEY", claimKey).set("FEECODE", feeCodes[code]);
      item.set("SUFFIX", "A").set("DIAGCODE", "250.00").set("UNITS", "1").set("PERCENT", "100");
      item.set("PATKEY", patientKey).set("SERVDATE", dateText(day)).set("FEESUB", amountText(fees[code]));
      item.set("FEEPAID", amountText(0)).set("PAYPROG", "0").set("DOCTOR", doctorKey);
      item.set("ENTRYDATE", dateText(day));
      if (!put(target, item, error)) return false;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%08d", c + 1);
    // The row is reused, so it is cleared first. It comes after the items because only then is the
    // amount complete.
    claim.clear();
    claim.set("CLAIMKEY", claimKey).set("DOCTOR", doctorKey).set("PATKEY", patientKey);
    claim.set("PAYER", "0000000000").set("CLAIMDATE", dateText(day)).set("ENTRYDATE", dateText(day));
    claim.set("STATUS", "C").set("PAYPROG", "0").set("STANDARD", false).set("REFERRED", false);
    claim.set("INHOSP", false).set("MANREVIEW", false).set("CLAIMNO", number);
    claim.set("PAID", amountText(0)).set("AMOUNT", amountText(amount)).set("ADJUST", amountText(0));
    if (!put(target, claim, error)) return false;
  }
  return true;
}

}  // namespace mkdata
