/*
 * Keeps the four tables that record what a remittance file said: claim headers, item payments, the
 * file's other records and the MONEY journal. makeViews must open the views first, and beginFile
 * then sets the names and batch stamp that the writers put into their rows. Each writer fills a
 * fresh record from the parsed fields and sends it to its view; a refused row is counted in
 * failedWrites and the run goes on. processedFilesOf reads the stored file header rows back to
 * recognise a remittance met before, so it depends on how writeInfo fills them.
 */
#include "app/ministry/RemittanceTables.h"

#include "app/claims/ClaimLayout.h"
#include "app/documents/TableViews.h"
#include "app/ministry/RemittanceDoctorLayout.h"
#include "app/ministry/RemittanceText.h"
#include "framework/core/Date.h"
#include "framework/data/Link.h"
#include "schema/Columns.h"

using kvo::ministry::RaField;
using kvo::ministry::RaRecord;

namespace {

constexpr int kMoneyRowType = 2;

// The amount stays in cents, with no scaling to dollars. processedFilesOf compares totals as text
// made here, so a change of format would stop new headers from matching rows already stored.
String amountText(std::int64_t cents) {
  String text;
  text.decimal(static_cast<long>(cents));
  return text;
}

// Every column of a remittance table linked at its own position; dates as
// dates, everything else as text.
void makeTableView(Vue& view, int tableId, std::initializer_list<int> dateColumns, std::initializer_list<int> numbers,
                   const String& folder) {
  List links(1);
  const int count = tableviews::columnCount(tableId);
  for (int c = 0; c < count; ++c) {
    long flags = Link::linkCharacter;
    // A column named in both lists ends up numeric, because the numbers are checked after the
    // dates.
    for (int d : dateColumns) {
      if (d == c) flags = Link::linkDate;
    }
    for (int n : numbers) {
      if (n == c) flags = Link::linkNumeric;
    }
    // Column 0 takes the fixed flags 0x88 whatever the two lists say, so naming column 0 as a date
    // or number has no effect.
    tableviews::addLink(links, c, c == 0 ? 0x88 : flags, c, 0);
  }
  tableviews::openView(view, links, {tableId}, 0, folder);
}

}  // namespace

void RemittanceTables::makeViews(const String& folder) {
  namespace ri = col::raitem;
  makeTableView(headView, tbl::kRahead, {}, {}, folder);
  makeTableView(itemView, tbl::kRaitem, {ri::kServdate, ri::kRadate}, {}, folder);
  makeTableView(infoView, tbl::kRainfo, {col::rainfo::kDate}, {}, folder);
  // The row type is linked as a number to agree with the setLong in writeMoney; the other tables
  // have no numeric columns.
  makeTableView(moneyView, tbl::kMoney, {col::money::kDate}, {col::money::kRowtype}, folder);
}

// Clearing moneyDoctors lets a doctor get one MONEY row per file. The failure count, the last
// money key and isMoneyMarked are not reset here and carry over from file to file. Info rows store
// name, while MONEY rows store runName.
void RemittanceTables::beginFile(const String& name, const String& runName, const String& stamp) {
  fileName = name;
  runFileName = runName;
  batchStamp = stamp;
  moneyDoctors.clear();
}

void RemittanceTables::write(Vue& view, Record& row) {
  String key;
  view.write(row, key);
  if (view.writeCode() != vcOk) ++failedWrites;
}

// The row is written even when no claim was matched, so a header with an unknown claim number
// still leaves a trace. The sequence is the value writeItem stores too, which ties item rows to
// their header.
void RemittanceTables::writeHead(Record& claim, const RaRecord& header, const String& sequence) {
  namespace rh = col::rahead;
  Record row;
  row.setString(batchStamp, rh::kBatchstamp);
  row.setString(tableviews::text(header.field(5).text), rh::kAccountno);
  row.setString(tableviews::text(header.field(3).text), rh::kMohclaimno);
  row.setString(tableviews::text(header.field(4).text), rh::kProvider);
  row.setString(tableviews::text(header.field(6).text), rh::kHcprov);
  row.setString(tableviews::text(header.field(7).text), rh::kHealthno);
  row.setString(tableviews::text(header.field(8).text), rh::kVersion);
  // For a blank claim these columns stay unset, which tells an unmatched header from a matched
  // one.
  if (!claim.isBlank()) {
    row.setString(claim.getString(claimrec::kClaimKey), rh::kClaimkey);
    row.setString(claim.getString(claimrec::kStatus), rh::kStatus);
    row.setString(claim.getString(claimrec::kAmount), rh::kAmount);
    row.setString(claim.getString(claimrec::kOpen), rh::kPaid);
  }
  row.setString(sequence, rh::kSeqno);
  write(headView, row);
}

// The account number comes from the claim header, not from the item record. With a blank item the
// row holds only what the remittance said, and the columns copied from the service item stay
// unset.
void RemittanceTables::writeItem(const RaRecord& header, const String& sequence, Record& item,
                                 const RaRecord& record) {
  namespace ri = col::raitem;
  Record row;
  row.setString(tableviews::text(header.field(5).text), ri::kAccountno);
  row.setLong(tableviews::dayOf(record.field(2).number), ri::kServdate);
  row.setString(tableviews::text(record.field(3).text), ri::kUnits);
  row.setString(tableviews::text(record.field(4).text), ri::kFeecode);
  row.setString(tableviews::text(record.field(5).text), ri::kSuffix);
  row.setString(amountText(record.field(6).number), ri::kSubmitted);
  row.setString(amountText(record.field(7).number), ri::kPaidamt);
  row.setString(tableviews::text(record.field(8).text), ri::kExplcode);
  if (!item.isBlank()) {
    row.setString(item.getString(itemrec::kItemKey), ri::kItemkey);
    row.setString(item.getString(itemrec::kDiagCode), ri::kDiagcode);
    row.setString(item.getString(itemrec::kPercent), ri::kPercent);
    row.setString(item.getString(itemrec::kRMark), ri::kRflag);
    row.setString(item.getString(itemrec::kFeeSubmitted), ri::kFeesub);
    row.setString(item.getString(itemrec::kFeePaid), ri::kFeepaid);
    row.setLong(item.getLong(itemrec::kRaDate), ri::kRadate);
  }
  row.setString(sequence, ri::kSeqno);
  write(itemView, row);
}

// All kinds share one table, and the kind decides what the general columns mean: kText holds field
// 4 of a kind 1 record, field 6 of a kind 7 and field 2 of a kind 8. A kind without a case still
// gets a row, with the common columns alone.
void RemittanceTables::writeInfo(const RaRecord& record, Record& doctor) {
  namespace rf = col::rainfo;
  Record row;
  row.setString(batchStamp, rf::kBatchstamp);
  row.setString(doctor.getString(remittancedoctor::kKey), rf::kDoctor);
  row.setString(doctor.getString(remittancedoctor::kProvider), rf::kProvider);
  row.setString(doctor.getString(remittancedoctor::kGroup), rf::kGroupno);
  row.setString(String(std::to_string(record.kind).c_str()), rf::kKind);
  switch (record.kind) {
    // processedFilesOf looks for these date, amount and text columns and returns the file name, so
    // the two must change together. Only this kind stores the file name.
    case 1:
      row.setLong(tableviews::dayOf(record.field(2).number), rf::kDate);
      row.setString(amountText(record.field(3).number), rf::kAmount);
      row.setString(tableviews::text(record.field(4).text), rf::kText);
      row.setString(fileName, rf::kFilename);
      break;
    case 6:
      row.setString(amountText(record.field(2).number), rf::kAmount1);
      row.setString(amountText(record.field(3).number), rf::kAmount2);
      row.setString(amountText(record.field(4).number), rf::kAmount3);
      row.setString(amountText(record.field(5).number), rf::kAmount4);
      break;
    case 7:
      row.setString(tableviews::text(record.field(2).text), rf::kTranscode);
      row.setString(tableviews::text(record.field(3).text), rf::kCheque);
      row.setLong(tableviews::dayOf(record.field(4).number), rf::kDate);
      row.setString(amountText(record.field(5).number), rf::kAmount);
      row.setString(tableviews::text(record.field(6).text), rf::kText);
      break;
    case 8: row.setString(tableviews::text(record.field(2).text), rf::kText); break;
    default: break;
  }
  write(infoView, row);
}

void RemittanceTables::writeMoney(const String& doctorKey) {
  namespace mc = col::money;
  for (const String& done : moneyDoctors) {
    if (done == doctorKey) return;
  }
  // Noted before the write, so a row that fails is not tried again for this doctor within the same
  // file.
  moneyDoctors.push_back(doctorKey);
  Record row;
  row.setString(doctorKey, mc::kDoctor);
  row.setString(String(remittancetext::kRaProcessingJournal, 1), mc::kDescr);
  row.setString(runFileName, mc::kFilename);
  Date today;
  today.today();
  row.setLong(today.checkRange().dayNumber, mc::kDate);
  row.setString(String("B"), mc::kKind);
  row.setString(batchStamp, mc::kStamp);
  row.setLong(kMoneyRowType, mc::kRowtype);
  // The mark is empty while isMoneyMarked is 0 and X afterwards. Starting from 0, three rows carry
  // an empty mark, X and X; the flag is set before the write, so a failed first row uses up the
  // empty mark.
  row.setString(String(isMoneyMarked ? "X" : ""), mc::kRunmark);
  isMoneyMarked = 1;
  String key;
  Record written = moneyView.write(row, key);
  if (moneyView.writeCode() != vcOk) {
    ++failedWrites;
    return;
  }
  // Reached only after a successful write, so a failure leaves the key of the last good row in
  // place.
  moneyKey = written.getString(mc::kKey);
}

// A stored header matches when date, total, field 4, provider and group all agree; the batch stamp
// is not compared. The caller must therefore ask before writeInfo stores the current header, or
// the file would find its own row. An empty result means no earlier copy is on record.
std::vector<String> RemittanceTables::processedFilesOf(const RaRecord& header, Record& doctor) {
  namespace rf = col::rainfo;
  // Trims copies, so padding in stored columns does not spoil a match and the arguments stay
  // unchanged.
  auto same = [](const String& a, const String& b) {
    String x = a, y = b;
    return x.trim() == y.trim();
  };
  const String provider = doctor.getString(remittancedoctor::kProvider);
  const String group = doctor.getString(remittancedoctor::kGroup);
  const long date = tableviews::dayOf(header.field(2).number);
  const String total = amountText(header.field(3).number);
  const String cheque = tableviews::text(header.field(4).text);
  std::vector<String> names;
  for (Record row = infoView.goBeg(); !row.isBlank();) {
    if (same(row.getString(rf::kKind), String("1")) && row.getLong(rf::kDate) == date &&
        same(row.getString(rf::kAmount), total) && same(row.getString(rf::kText), cheque) &&
        same(row.getString(rf::kProvider), provider) && same(row.getString(rf::kGroupno), group)) {
      String name = row.getString(rf::kFilename);
      // A match without a file name still has to count as one, so a question mark stands in for
      // the name.
      names.push_back(name.trim().length() ? name : String("?"));
    }
    int n = 1;
    // n goes in as the one row to advance and is read back afterwards; any other value means the
    // move was not made, and the scan ends.
    row = infoView.goOffSet(row, n, 0);
    if (n != 1) break;
  }
  return names;
}
