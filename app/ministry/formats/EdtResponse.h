#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The EDT response files the Ministry answers a claim file with: file
// rejects (X...), batch edits (B...) and claims error reports (E..., or F...
// for an extract of individual claims). Received files are untrusted: each
// line is padded to its kind's record length and read only within it.
// Dates are YYYYMMDD numbers, 0 for a blank or invalid date.
namespace kvo::ministry {

enum class EdtKind {
  Other,          // archived without being read
  Remittance,     // P...: left in the inbox for remittance processing
  FileReject,     // X...
  BatchEdit,      // B...
  ClaimsError,    // E... and F...
};

EdtKind edtKindOfFileName(std::string_view name);
// The record length of a kind, without the line end; 0 for kinds not read.
std::size_t edtRecordLength(EdtKind kind);
// A received line padded with blanks, or cut, to the kind's record length.
std::string edtRecord(std::string_view line, EdtKind kind);

// The "M0" record of a file reject and the record after it.
struct FileReject {
  std::string reason;    // 20 characters as they stand
  std::string fileName;  // the rejected claim file, trimmed and upper case
  std::int64_t date = 0;
};
bool isFileRejectRecord(std::string_view record);
FileReject readFileReject(std::string_view rejectRecord, std::string_view nextRecord);

// The "HB" record of a batch edit.
struct BatchEdit {
  std::int64_t creationDate = 0;
  std::string sequence;  // the claim file's extension
  std::string group;
  std::string provider;
  std::int64_t processingDate = 0;
  std::string message;  // the first 39 characters of the message
  bool isRejected = false;
  // The claim file the batch came in: "H", the creation month's letter,
  // the group (the provider without a group), ".", the sequence. Empty when
  // the record does not give a valid creation date and sequence.
  std::string fileName;
};
bool isBatchEditRecord(std::string_view record);
BatchEdit readBatchEdit(std::string_view record);

// The records of a claims error report.
enum class ErrorRecordType { Other, ReportHeader, Claim, Item, Explanation };
constexpr int kErrorCodes = 5;

struct ErrorRecord {
  ErrorRecordType type = ErrorRecordType::Other;
  std::int64_t reportDate = 0;  // report header
  // Claim header.
  std::string healthNumber;
  std::string versionCode;
  std::string accountingNumber;  // the practice's claim number, trimmed
  // Item.
  std::string feeCode;
  std::string suffix;
  std::int64_t serviceDate = 0;
  std::string explanationCode;  // trimmed
  // Claim or item error codes, trimmed; blank codes are empty.
  std::array<std::string, kErrorCodes> errorCodes;
  // Explanation: 55 characters as they stand.
  std::string text;
};
ErrorRecord readErrorRecord(std::string_view record);

}  // namespace kvo::ministry
