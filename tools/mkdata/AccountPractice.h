#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/mkdata/DemoRandom.h"
#include "tools/mkdata/RowTarget.h"

namespace mkdata {

// The people of the demo practice that private and insured accounts bill.
struct AccountPeople {
  struct Doctor {
    std::string key;
    std::string provider;
  };
  struct Patient {
    std::string key;
    int doctor = 0;
  };
  std::vector<Doctor> doctors;
  std::vector<Patient> patients;
  // Insurers a patient's insured claims go to (not the workplace board).
  std::vector<std::string> insurers;
  int today = 0;
  std::function<std::string()> nextKey;
  std::function<std::string()> nextClaimNumber;
};

// Writes private (program 3) and insured (program 4) claims with their
// items and statement items, and the payments received on those accounts
// with theirs, as the cash receipts and claims left them before the payment
// applier ran: items unpaid, payments unapplied (but those applied by hand).
// Claims are completed and spread over the patients; each payment goes to
// the account of a claim written before it and pays part or all of it.
// False with the failed table's name when the target refuses a row.
bool writeAccountPractice(RowTarget& target, const AccountPeople& people, int claims, int payments,
                          DemoRandom& random, std::string& failedTable);

}  // namespace mkdata
