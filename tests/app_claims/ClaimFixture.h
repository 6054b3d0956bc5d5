#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "framework/core/Record.h"
#include "tests/docharness/DocumentHarness.h"

namespace kvo::test {

// A practice of two doctors, three patients and the claims a test writes,
// with the claim document opened on it. The first doctor is logged on.
class ClaimFixture : public ::testing::Test {
 protected:
  ClaimFixture();
  ~ClaimFixture() override;

  struct ClaimRow {
    std::string doctor;
    std::string patient;
    std::string status;
    std::string date;  // YYYYMMDD
    std::string payer = "0000000000";
    std::string account;
    int payProgram = 0;
  };
  // Writes a claim row; answers its key.
  std::string addClaim(const ClaimRow& c);
  std::string addItem(const std::string& claimKey, const std::string& patient, const std::string& fee,
                      const std::string& date, const std::string& diag = "");
  ClaimDoc* open(int walk, int statusMode, Record initial);
  // The doctor's first claim, its grid on the new row below its items.
  ClaimDoc* openOnNewItemRow();
  // The keys of the claims the navigation steps through, First to Last.
  std::vector<std::string> walked(ClaimDoc* doc);
  static std::string shownKey(ClaimDoc* doc);
  static std::string title(ClaimDoc* doc);
  // The rows of a table whose column holds text.
  std::vector<Record> rowsWhere(int tableId, int column, const std::string& text);

  DocumentHarness d;
  std::string drSmith, drJones;
  std::string patientA, patientB, patientC;
  std::string hospital, referrer;
};

}  // namespace kvo::test
