#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/mkdata/RowTarget.h"

namespace mkdata {

// Watches the demo practice's rows go by and keeps the first doctor's
// batched claims with their items, so that the doctor's inbox can then hold
// what the Ministry sends back for them: an error report refusing one claim
// and a remittance paying the others (one item of them only in part); and
// a laboratory 0 result report for the practice's first patient in the
// doctor's laboratory inbox.
class DemoInbox : public RowTarget {
 public:
  explicit DemoInbox(RowTarget& rows) : next(rows) {}
  bool append(const schema::Table& table, const std::vector<std::string>& values) override;

  // Writes the files, read-only as received files are, into the doctor's
  // inboxes under the data directory; false with the reason when it cannot.
  bool write(const std::string& directory, int today, std::string& error) const;

 private:
  struct Item {
    std::string feeCode, suffix, date, submitted;
  };
  struct Claim {
    std::string key, claimNo, healthNo, versionCode;
    std::vector<Item> items;
  };
  std::string remittance(int today) const;
  std::string errorReport(int today) const;
  std::string labResult(int today) const;
  bool writeReceived(const std::string& folderPath, const std::string& name, const std::string& bytes,
                     std::string& error) const;

  RowTarget& next;
  std::string doctorKey, provider, folder;
  // The practice's first patient: surname, first name, birth date
  // (YYYYMMDD), sex and health number.
  std::string labSurname, labFirstName, labBirthDate, labSex, labHealthNo;
  std::vector<Claim> claims;
  // The first doctor's items by claim key.
  std::unordered_map<std::string, std::vector<Item>> items;
  // Health number and version code by patient key.
  std::unordered_map<std::string, std::pair<std::string, std::string>> cards;
};

}  // namespace mkdata
