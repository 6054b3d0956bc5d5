/*
 * Checks the parsing of ministry response files without a database or window. Sample files are cut
 * into lines by a buffer, padded to the record length of their kind, and handed to the reader for
 * claims errors, batch edits or file rejects. The claims error results are turned into plain text,
 * so that one comparison covers a whole report. The other tests look at single fields, and at what
 * short, damaged or missing records give.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ministry/formats/EdtResponse.h"
#include "app/ministry/formats/ReceivedLines.h"

using namespace kvo::ministry;

namespace {

// Binary mode keeps the line ends as they are in the file, which the byte offsets used below
// depend on. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& name) {
  std::ifstream in(std::string(KVO_SOURCE_DIR) + "/tests/data/edt/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file's records padded to its kind's length, read in blocks of the
// given size.
std::vector<std::string> records(const std::string& name, std::size_t block) {
  const std::string bytes = readFile(name);
  const EdtKind kind = edtKindOfFileName(name);
  std::vector<std::string> out;
  ReceivedLines buffer;
  std::string line;
  // The round after the last block appends nothing and tells take that no more will come, so a
  // last line without an end is still given out. With 100 bytes in blocks of 50, the rounds start
  // at 0 and 50, and the one at 100 finishes.
  for (std::size_t at = 0;; at += block) {
    const bool isAtEnd = at >= bytes.size();
    if (!isAtEnd) buffer.append(std::string_view(bytes).substr(at, block));
    while (buffer.take(isAtEnd, line)) out.push_back(edtRecord(line, kind));
    if (isAtEnd) return out;
  }
}

// Brackets make empty slots visible, so a code in the wrong position fails the comparison:
// [EH1][][V07] differs from [EH1][V07][].
std::string codes(const ErrorRecord& r) {
  std::string text;
  for (const std::string& code : r.errorCodes) text += "[" + code + "]";
  return text;
}

std::string describeErrorReport(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    const ErrorRecord r = readErrorRecord(line);
    switch (r.type) {
      case ErrorRecordType::ReportHeader: out += "report " + std::to_string(r.reportDate) + "\n"; break;
      case ErrorRecordType::Claim:
        out += "claim [" + r.accountingNumber + "] [" + r.healthNumber + "] [" + r.versionCode + "] " + codes(r) + "\n";
        break;
      case ErrorRecordType::Item:
        out += "item [" + r.feeCode + "] [" + r.suffix + "] " + std::to_string(r.serviceDate) + " [" +
               r.explanationCode + "] " + codes(r) + "\n";
        break;
      case ErrorRecordType::Explanation: out += "explain [" + r.text + "]\n"; break;
      // Records of no known type leave a line too, so one that is dropped or added changes the
      // text.
      case ErrorRecordType::Other: out += "other\n"; break;
    }
  }
  return out;
}

// The cases include a lower-case name, an empty name, and two kinds whose record length is 0.
TEST(EdtResponse, KindsByFirstLetter) {
  struct Case {
    const char* pName;
    EdtKind kind;
    std::size_t length;
  } cases[] = {
      {"XR1234.003", EdtKind::FileReject, 118}, {"BA1234.004", EdtKind::BatchEdit, 132},
      {"EA1234.001", EdtKind::ClaimsError, 79}, {"FA1234.001", EdtKind::ClaimsError, 79},
      {"ea1234.001", EdtKind::ClaimsError, 79}, {"PA1234.001", EdtKind::Remittance, 0},
      {"README.TXT", EdtKind::Other, 0},        {"", EdtKind::Other, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edtKindOfFileName(c.pName), c.kind) << c.pName;
    EXPECT_EQ(edtRecordLength(edtKindOfFileName(c.pName)), c.length) << c.pName;
  }
}

TEST(EdtResponse, ClaimsErrorReportsReadTheSameWithAnyLineEndsAndBlocks) {
  const std::string expected =
      "report 20240318\n"
      "claim [00000001] [9876543225] [AB] [EH1][][V07][][]\n"
      "item [A007] [A] 20240301 [30] [AC4][][][][]\n"
      "explain [SERVICE IS NOT AN INSURED BENEFIT FOR THIS PATIENT     ]\n"
      "item [E079] [A] 20240301 [] [EF5][EF6][][][]\n"
      "claim [00000099] [1234567897] [  ] [ECC][][][][]\n"
      "other\n";
  for (const char* pName : {"EA1234.001", "FA1234.001"}) {
    // A record of 79 characters and a two-byte line end make 81, so these sizes split inside line
    // ends, inside records, at whole lines, and hardly at all.
    for (std::size_t block : {1u, 50u, 81u, 4096u}) {
      const std::vector<std::string> lines = records(pName, block);
      for (const std::string& line : lines) EXPECT_EQ(line.size(), 79u);
      EXPECT_EQ(describeErrorReport(lines), expected) << pName << " in blocks of " << block;
    }
  }
}

TEST(EdtResponse, TruncatedAndEmptyReportsReadOnlyWhatTheyHold) {
  const std::string bytes = readFile("EA1234.001");
  ReceivedLines buffer;
  // Keeps the first line whole and 20 characters of the second. Padding brings the cut record back
  // to full length, so its type is still read while the fields past the cut come out empty.
  buffer.append(std::string_view(bytes).substr(0, 81 + 20));
  std::string line;
  std::vector<std::string> lines;
  while (buffer.take(true, line)) lines.push_back(edtRecord(line, EdtKind::ClaimsError));
  ASSERT_EQ(lines.size(), 2u);
  const ErrorRecord cut = readErrorRecord(lines[1]);
  EXPECT_EQ(cut.type, ErrorRecordType::Claim);
  EXPECT_EQ(cut.accountingNumber, "") << "the claim number lies beyond the cut";
  // After clear, even a final take has nothing to give, so no empty record is made up.
  buffer.clear();
  EXPECT_FALSE(buffer.take(true, line));
  EXPECT_EQ(readErrorRecord("").type, ErrorRecordType::Other);
  EXPECT_EQ(readErrorRecord("HX").type, ErrorRecordType::Other);
}

TEST(EdtResponse, BatchEditsNameTheirClaimFile) {
  // The at call throws when the file gave no records, which fails the test instead of reading past
  // the end of the vector.
  const BatchEdit rejected = readBatchEdit(records("BR1234.003", 4096).at(0));
  EXPECT_TRUE(rejected.isRejected);
  EXPECT_EQ(rejected.fileName, "HC1234.003");
  EXPECT_EQ(rejected.processingDate, 20240306);
  EXPECT_EQ(rejected.message, "BATCH REJECTED: INVALID GROUP NUMBER   ");
  const BatchEdit accepted = readBatchEdit(records("BA1234.004", 4096).at(0));
  EXPECT_FALSE(accepted.isRejected);
  EXPECT_EQ(accepted.fileName, "HK123456.004") << "a doctor without a group is named by the provider number";
  EXPECT_TRUE(isBatchEditRecord(records("BA1234.004", 4096).at(0)));
  // Only the two letters are real; edtRecord fills the rest, so the reader meets a record of
  // proper length with blank fields.
  const BatchEdit damaged = readBatchEdit(edtRecord("HB", EdtKind::BatchEdit));
  EXPECT_EQ(damaged.fileName, "") << "no creation date or sequence: no file to mark";
}

TEST(EdtResponse, FileRejectsNameTheRejectedFile) {
  const std::vector<std::string> lines = records("XR1234.003", 4096);
  ASSERT_TRUE(isFileRejectRecord(lines.at(0)));
  // A reject is spread over two records: the reason comes from the first, the file name from the
  // one after it.
  const FileReject reject = readFileReject(lines.at(0), lines.at(1));
  EXPECT_EQ(reject.reason, "INVALID HEADER REC  ");
  EXPECT_EQ(reject.fileName, "HC1234.003");
  EXPECT_EQ(reject.date, 20240307);
  const FileReject missing = readFileReject(lines.at(0), edtRecord("", EdtKind::FileReject));
  EXPECT_EQ(missing.fileName, "") << "a missing next record names no file";
}

}  // namespace
