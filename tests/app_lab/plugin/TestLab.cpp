#include <string>

#include "framework/core/Date.h"
#include "plugins/lab/KvoLab.h"
#include "plugins/lab/LabReportLayout.h"
#include "schema/PatientHeaderLayout.h"

// A laboratory of the tests (digit 7) whose text holds several reports, one
// a line: "health number|YYYYMMDD|requisition number|text". Each call takes
// the first line off. A line "LOOP" answers a report and gives the text
// back as it was, as a faulty plug-in would.

namespace {

std::string part(const std::string& line, std::size_t n) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    start = line.find('|', start);
    if (start == std::string::npos) return std::string();
    ++start;
  }
  return line.substr(start, line.find('|', start) - start);
}

}  // namespace

String KvoLab::kvoLabReport(String& text, Record& header, Record& detail) {
  const std::string all(text.pText(), text.length());
  const std::size_t end = all.find('\n');
  const std::string line = all.substr(0, end);
  if (line == "LOOP") {
    header.setString(String("5555555555"), patientheader::kHealthNumber);
    return String(all.c_str());
  }
  if (line.empty()) return String();
  header.setString(String(part(line, 0).c_str()), patientheader::kHealthNumber);
  header.setString(String("TESTLAB"), patientheader::kSurname);
  Date date;
  date.YYYYMMDD(String(part(line, 1).c_str()));
  header.setLong(date.dayNumber, labrep::kDate);
  detail.setString(String(part(line, 2).c_str()), labdetail::kRequisitionNo);
  header.setString(String(part(line, 3).c_str()), labrep::kText);
  return String(end == std::string::npos ? "" : all.substr(end + 1).c_str());
}

void KvoLab::kvoLabReconcile(Record&, Record&, Vue&) {}
