#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/accounts/PaymentApplier.h"
#include "app/accounts/PaymentLayout.h"
#include "framework/core/Record.h"
#include "tests/harness/DataFolder.h"
#include "tests/harness/GuiHarness.h"
#include "tests/harness/TestApplic.h"

namespace accounts {

// The frame of the tests: tables are found in the test's data folder.
class AccountsFrame : public kvo::test::TestApplic {
 public:
  AccountsFrame() : TestApplic("KVO accounts") {}
  String tablePath(int tableId, int fromActiveDocument) override;

  std::string folder;
};

// Column values by name; dates as YYYYMMDD, logicals as T or F.
using Cells = std::vector<std::pair<const char*, std::string>>;

constexpr const char* kDoctor = "2000000001";
constexpr const char* kProvider = "012345";
constexpr const char* kOtherDoctor = "2000000002";
constexpr const char* kOtherProvider = "023456";
constexpr const char* kPatient = "2000000010";
constexpr const char* kInsurer = "2000000020";
constexpr const char* kPrivatePayer = payerkey::kPrivate;

// A data folder with the account tables, two doctors and one patient, the
// framework started on it and a payment applier.
class AccountTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string path(const char* table) const;
  void addRow(const char* table, const Cells& cells);
  void removeRow(const char* table, const std::string& key);
  // The column of the row with the key (index 0), without the blanks around
  // it; dates as YYYYMMDD, "" when blank; "(none)" when there is no row.
  std::string cell(const char* table, const std::string& key, const char* column);
  // The same with the stored blanks.
  std::string rawCell(const char* table, const std::string& key, const char* column);

  // A claim of the doctor with its statement item "S" + key; the account is
  // the patient for the private payer.
  void addClaim(const std::string& key, const char* amount, const Cells& more = {});
  void addInsuredClaim(const std::string& key, const char* amount, const Cells& more = {});
  void addItem(const std::string& key, const std::string& claimKey, const char* fee, const Cells& more = {});
  // A private payment of the doctor with its statement item "S" + key.
  void addPayment(const std::string& key, const char* date, const char* amount, const Cells& more = {});

  // The claim and payment as their documents hand them to the applier.
  Record claimRecord(const std::string& payerKey, const std::string& account, long program,
                     const char* provider = kProvider);
  Record paymentRecord(const std::string& payerKey, const std::string& account, const char* provider = kProvider);
  // Queues the private account of the patient, as a save of a payment does.
  void queuePrivateAccount();
  // Pumps until the applier has nothing queued; false on a time-out.
  bool runApplier();

  std::unique_ptr<kvo::test::GuiHarness> harness;
  std::unique_ptr<kvo::test::DataFolder> data;
  std::unique_ptr<PaymentApplier> applier;
  int refreshes = 0;
};

}  // namespace accounts
