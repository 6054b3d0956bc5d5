#pragma once

#include <vector>

#include "app/ministry/formats/RemittanceRecord.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// What each remittance file said, kept in the remittance tables: a RAHEAD
// row per claim header, a RAITEM row per item, a RAINFO row per file
// header, balance forward, accounting transaction and message, and in MONEY
// one "R.A. Processing" row per doctor and file beside the claim-file
// batches. Rows are only appended; a blank key is numbered by the view.
class RemittanceTables {
 public:
  // Opens the four views over the data directory's tables (the frame's
  // when the folder is empty).
  void makeViews(const String& dataDirectory);

  // The file being written for: its name, the run file name (its first
  // character replaced by "R") and the run's batch stamp. Forgets the
  // doctors that have their MONEY row for the previous file.
  void beginFile(const String& fileName, const String& runFileName, const String& batchStamp);

  // claim may be blank (a header that matched no claim).
  void writeHead(Record& claim, const kvo::ministry::RaRecord& header, const String& sequence);
  // item may be blank (an item of an unmatched header).
  void writeItem(const kvo::ministry::RaRecord& header, const String& sequence, Record& item,
                 const kvo::ministry::RaRecord& record);
  // The doctor's DOCTOR row (key, provider, group) names the row's doctor.
  void writeInfo(const kvo::ministry::RaRecord& record, Record& doctor);
  // The doctor's MONEY row for this file, unless it already has one.
  void writeMoney(const String& doctorKey);
  // The files a remittance with this file header (payment date, total and
  // cheque) for the doctor's provider and group number was read from
  // before, in the order they were read; "?" for a row without its name.
  std::vector<String> processedFilesOf(const kvo::ministry::RaRecord& header, Record& doctor);
  // The key of the last MONEY row written; blank before the first.
  const String& lastMoneyKey() const { return moneyKey; }

  // A row that could not be written, for the run's closing message.
  int failedWrites = 0;

 private:
  void write(Vue& view, Record& row);

  Vue headView, itemView, infoView, moneyView;
  String fileName, runFileName, batchStamp;
  std::vector<String> moneyDoctors;
  String moneyKey;
  // The first MONEY row a processing window writes has a blank mark, every
  // later one "X".
  int isMoneyMarked = 0;
};
