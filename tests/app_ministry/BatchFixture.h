#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ministry/ClaimBatchEngine.h"
#include "framework/core/Record.h"
#include "tests/harness/DataFolder.h"
#include "tests/harness/GuiHarness.h"
#include "tools/mkdata/RowTarget.h"

// A data directory with every table, filled row by row by the test, and a
// batch engine over it whose window is a recorder.
class RecordingHost : public BatchEngineHost {
 public:
  void appendProgressLine(const String& line) override;
  int showMessage(const String& text, const String& title, int buttons, int icon) override;
  void callAttention() override { ++attentionCalls; }
  void engineStopped() override { ++stops; }
  void endOfRun() override { ++ends; }
  std::int32_t newReportRequest() override { return ++reportRequests; }
  void queueRunReports(std::int32_t requestId, int documentNumber, const std::vector<String>& texts,
                       const std::vector<int>& flags) override;
  void armReports() override { ++arms; }

  // The progress lines that contain the text.
  int linesWith(const std::string& text) const;
  int messagesWith(const std::string& text) const;

  // Called with each progress line as it comes, so a test can act at a
  // known point of a run.
  std::function<void(const std::string&)> onLine;
  std::vector<std::string> lines;
  std::vector<std::string> messages;
  int attentionCalls = 0;
  int stops = 0;
  int ends = 0;

  // The answer to the end-of-run questions (OK, as to a message, unless set).
  int questionAnswer = 8;
  // The reports the run queued: request, document number, parameter sets.
  struct QueuedReports {
    std::int32_t requestId;
    int documentNumber;
    std::vector<std::string> stamps;
    std::vector<int> isCorrected;
  };
  std::vector<QueuedReports> queued;
  std::int32_t reportRequests = 0;
  int arms = 0;
};

struct ClaimSpec {
  std::string key;
  std::string claimNo;
  char status = 'C';
  int payProgram = 0;
  std::string claimDate = "20240310";
  std::string patientKey = "P1";
  std::string referKey;
  std::string hospitalKey;
  bool isInHospital = false;
  bool isManualReview = false;
  std::string admitDate;
  std::string note;
  std::string payer = "0000000000";
  std::string doctorKey = "D1";
};

struct ItemSpec {
  std::string claimKey;
  std::string feeCode = "A007";
  std::string fee = "33.70";
  std::string units = "1";
  std::string diag = "250.00";
  std::string rMark;
  std::string date = "20240310";
};

class BatchFixture {
 public:
  BatchFixture();
  ~BatchFixture();

  // Rows written before the engine opens its tables.
  void addDoctor(const std::string& key, const std::string& group, const std::string& provider, bool isDiskette,
                 const std::string& payee = "P");
  void addPatient(const std::string& key, const std::string& healthNo, const std::string& province,
                  const std::string& sex, const std::string& surname = "SMITH");
  void addReferrer(const std::string& key, const std::string& number);
  void addHospital(const std::string& key, const std::string& number);
  void addClaim(const ClaimSpec& claim);
  void addItem(const ItemSpec& item);
  // A claim of the doctor D1 for patient P1 with one item, dated in March.
  void addSimpleClaim(const std::string& key, const std::string& claimNo, char status = 'C');

  // The grid record of a doctor added above.
  Record doctorRecord(const std::string& key);
  BatchOptions completedOptions() const;
  BatchSettings settings() const;

  void start(const std::vector<std::string>& doctorKeys, const BatchOptions& options, const BatchSettings& settings);
  // Steps the engine by its timer and the idle loop until it stops or pred
  // holds; false when it is still running after many ticks.
  bool runUntil(const std::function<bool()>& pred);
  bool runToEnd();

  std::string read(const std::string& relativePath) const;
  bool exists(const std::string& relativePath) const;
  std::vector<std::string> filesIn(const std::string& relativeFolder) const;
  // A claim's column by name, read back from the table.
  std::string claimColumn(const std::string& key, int column);
  std::vector<std::vector<std::string>> moneyRows();
  // Sets a claim's status through a view of its own, as another workstation would.
  void setClaimStatus(const std::string& key, const char* status);
  void deleteClaim(const std::string& key);

  kvo::test::GuiHarness harness;
  std::unique_ptr<kvo::test::DataFolder> folder;
  RecordingHost host;
  std::unique_ptr<ClaimBatchEngine> engine;
  std::string data;

 private:
  void append(const char* table, const mkdata::Row& row);
  std::vector<std::vector<std::string>> doctors;
};
