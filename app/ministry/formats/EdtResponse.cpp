/*
 * Turns the fixed-column lines of claim response files into structs. A file name's first letter
 * picks the kind, the kind gives the record length, and edtRecord brings a line to that length
 * before a read function cuts its columns. readErrorRecord tests the prefix itself; readFileReject
 * and readBatchEdit do not, so isFileRejectRecord or isBatchEditRecord has to be asked first.
 * Nothing is kept between calls: tying a reject's two records together, or items to their claim,
 * is left to the caller.
 */
#include "app/ministry/formats/EdtResponse.h"

#include "app/documents/formats/DateText.h"
#include "app/documents/formats/PlainText.h"
#include "app/ministry/formats/ClaimFileName.h"

namespace kvo::ministry {
namespace {

constexpr std::size_t kFileRejectLength = 118;
constexpr std::size_t kBatchEditLength = 132;
constexpr std::size_t kClaimsErrorLength = 79;

// The 1-based columns of a record; empty beyond its end.
std::string_view columns(std::string_view record, std::size_t first, std::size_t last) {
  // substr throws for a start past the end, so such a range is answered here. One that only runs
  // over the end comes back shorter: columns 65 to 67 of a 66-character record give two
  // characters.
  if (first - 1 >= record.size()) return {};
  return record.substr(first - 1, last - first + 1);
}

bool startsWith(std::string_view record, std::string_view code) { return record.substr(0, code.size()) == code; }

void readErrorCodes(std::string_view record, ErrorRecord& out) {
  for (int i = 0; i < kErrorCodes; ++i) {
    // The codes lie side by side, three columns each: i = 0 reads 65 to 67 and i = 4 reads 77 to
    // 79, the last columns of a claims error record.
    const std::size_t first = 65 + static_cast<std::size_t>(i) * 3;
    out.errorCodes[static_cast<std::size_t>(i)] = trimmedText(columns(record, first, first + 2));
  }
}

}  // namespace

EdtKind edtKindOfFileName(std::string_view name) {
  if (name.empty()) return EdtKind::Other;
  switch (name[0]) {
    case 'P': case 'p': return EdtKind::Remittance;
    case 'X': case 'x': return EdtKind::FileReject;
    case 'B': case 'b': return EdtKind::BatchEdit;
    case 'E': case 'e': case 'F': case 'f': return EdtKind::ClaimsError;
    default: return EdtKind::Other;
  }
}

std::size_t edtRecordLength(EdtKind kind) {
  switch (kind) {
    case EdtKind::FileReject: return kFileRejectLength;
    case EdtKind::BatchEdit: return kBatchEditLength;
    case EdtKind::ClaimsError: return kClaimsErrorLength;
    default: return 0;
  }
}

std::string edtRecord(std::string_view line, EdtKind kind) {
  // A kind of length 0 gives an empty record whatever the line holds, and no prefix test matches
  // that.
  std::string record(line.substr(0, edtRecordLength(kind)));
  record.resize(edtRecordLength(kind), ' ');
  return record;
}

bool isFileRejectRecord(std::string_view record) { return startsWith(record, "M0"); }

FileReject readFileReject(std::string_view rejectRecord, std::string_view nextRecord) {
  FileReject out;
  out.reason = std::string(columns(rejectRecord, 4, 23));
  // An empty nextRecord, as when the file ends after the reject record, only makes these column
  // views empty; nothing is read out of range.
  out.fileName = upperText(trimmedText(columns(nextRecord, 9, 20)));
  out.date = dateFromYYYYMMDD(columns(nextRecord, 51, 58));
  return out;
}

bool isBatchEditRecord(std::string_view record) { return startsWith(record, "HB"); }

BatchEdit readBatchEdit(std::string_view record) {
  BatchEdit out;
  out.creationDate = dateFromYYYYMMDD(columns(record, 18, 25));
  out.sequence = std::string(columns(record, 27, 29));
  out.group = std::string(columns(record, 53, 56));
  out.provider = std::string(columns(record, 57, 62));
  out.processingDate = dateFromYYYYMMDD(columns(record, 74, 81));
  out.message = std::string(columns(record, 82, 120));
  // Any other character, or a record too short to have the column, counts as not rejected.
  out.isRejected = columns(record, 121, 121) == "R";
  // A zero date has no month to name the file by, and the sequence becomes the extension. For
  // 20240315 the division gives 202403 and the remainder 3.
  if (out.creationDate != 0 && out.sequence.size() == 3 && isAllDigits(out.sequence)) {
    const int month = static_cast<int>(out.creationDate / 100 % 100);
    out.fileName = upperText(trimmedText(claimFileStem(month, out.group, out.provider))) + "." + out.sequence;
  }
  return out;
}

ErrorRecord readErrorRecord(std::string_view record) {
  ErrorRecord out;
  if (!startsWith(record, "HX")) return out;
  // The test guards record[2]: a bare "HX" takes the blank, falls to the default and keeps the
  // type Other.
  switch (columns(record, 3, 3).empty() ? ' ' : record[2]) {
    case '1':
      out.type = ErrorRecordType::ReportHeader;
      out.reportDate = dateFromYYYYMMDD(columns(record, 39, 46));
      break;
    case 'H':
      out.type = ErrorRecordType::Claim;
      out.healthNumber = std::string(columns(record, 4, 13));
      out.versionCode = std::string(columns(record, 14, 15));
      out.accountingNumber = trimmedText(columns(record, 24, 31));
      readErrorCodes(record, out);
      break;
    case 'T':
      out.type = ErrorRecordType::Item;
      out.feeCode = std::string(columns(record, 4, 7));
      out.suffix = std::string(columns(record, 8, 8));
      out.serviceDate = dateFromYYYYMMDD(columns(record, 19, 26));
      out.explanationCode = trimmedText(columns(record, 63, 64));
      readErrorCodes(record, out);
      break;
    case '8':
      out.type = ErrorRecordType::Explanation;
      out.text = std::string(columns(record, 6, 60));
      break;
    default: break;
  }
  return out;
}

}  // namespace kvo::ministry
