// Times one doctor's month of claims, with each claim's patient, printed to
// PDF out of a large practice: the report reads the month through the claim
// table's doctor-and-date tag and each patient by key, and is compared with
// the same report read over whole tables.
//
//   bench_report [patients] [folder]
//
// Writes a demo practice of that many patients (25,000 by default, about
// 100,000 claims) into the folder (a temporary one by default, removed at
// the end), then runs the report three times each way, and then every
// system report of the practice's RPT folder once, with the parameters its
// caller hands it, each to PDF (over 2 s is marked SLOW).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/report/DoctorMonth.h"
#include "platform/report/core/ReportExport.h"
#include "platform/report/core/ReportRunner.h"
#include "platform/report/core/Template.h"
#include "platform/report/core/Value.h"
#include "platform/report/core/XbaseRowSource.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"

using namespace kvo::report;
using bench::Timing;
using bench::firstDoctor;
using bench::makePractice;
using bench::runDoctorMonth;
namespace fs = std::filesystem;

namespace {

// The engine's source with its tags hidden, for the whole-table comparison.
class WholeTables : public RowSource {
 public:
  explicit WholeTables(std::unique_ptr<RowSource> inner) : inner(std::move(inner)) {}
  const std::vector<FieldInfo>& fields() const override { return inner->fields(); }
  bool readAll(std::vector<std::string>& records, std::string& error) override {
    return inner->readAll(records, error);
  }

 private:
  std::unique_ptr<RowSource> inner;
};

bool runOnce(const std::string& folder, const std::string& doctor, bool isIndexed, Timing& timing) {
  RowSourceFactory factory = [isIndexed](const std::string& location, std::string& message) {
    std::unique_ptr<RowSource> source = XbaseRowSource::openLocation(location, message);
    if (!source || isIndexed) return source;
    return std::unique_ptr<RowSource>(std::make_unique<WholeTables>(std::move(source)));
  };
  return runDoctorMonth(folder, doctor, factory, timing);
}

// The first row's column of a table; empty when it has none.
std::string firstField(const std::string& folder, const char* table, int column) {
  std::unique_ptr<xbase::Table> t;
  if (xbase::Table::open((folder + "/" + table).c_str(), nullptr, t) != xbase::rSuccess) return "";
  if (t->top() != xbase::rSuccess) return "";
  return t->fieldText(column);
}

// A column of the first row whose other column holds a text; empty when
// no row does.
std::string firstFieldWhere(const std::string& folder, const char* table, int column, int where,
                            const std::string& value) {
  std::unique_ptr<xbase::Table> t;
  if (xbase::Table::open((folder + "/" + table).c_str(), nullptr, t) != xbase::rSuccess) return "";
  for (int r = t->top(); r == xbase::rSuccess && !t->isEof(); r = t->skip(1)) {
    if (t->fieldText(where).rfind(value, 0) == 0) return t->fieldText(column);
  }
  return "";
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A formula-language text literal, as the report wrapper writes a parameter.
std::string quoted(const std::string& value, char quote) {
  std::string literal(1, quote);
  for (char c : value) {
    literal += c;
    if (c == quote) literal += c;
  }
  return literal + quote;
}

struct SystemRun {
  const char* name;
  std::vector<std::string> parameters;
};

// Runs one system template with its parameters, as the report wrapper
// gives them: formula paramN and the selection's {@paramN}.
bool runSystemReport(const std::string& folder, const SystemRun& run, Timing& timing) {
  Template t;
  std::string error;
  if (!loadTemplate(folder + "/RPT/" + run.name + ".RPT", t, error)) {
    std::fprintf(stderr, "%s: %s\n", run.name, error.c_str());
    return false;
  }
  std::string selection = t.selectionText;
  for (size_t i = 0; i < run.parameters.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    if (!t.setFormula("param" + number, quoted(run.parameters[i], '\''), error)) {
      std::fprintf(stderr, "%s: %s\n", run.name, error.c_str());
      return false;
    }
    const std::string placeholder = "{@param" + number + "}";
    for (size_t at = selection.find(placeholder); at != std::string::npos; at = selection.find(placeholder)) {
      selection.replace(at, placeholder.size(), quoted(run.parameters[i], '"'));
    }
  }
  if (!t.setSelection(selection, error)) {
    std::fprintf(stderr, "%s: %s\n", run.name, error.c_str());
    return false;
  }
  for (TemplateTable& table : t.tables) table.location = folder + "/" + table.alias + ".DBF";
  RowSourceFactory factory = [](const std::string& location, std::string& message) {
    return XbaseRowSource::openLocation(location, message);
  };
  const auto start = std::chrono::steady_clock::now();
  if (runReport(t, factory, RunOptions{}, timing.report, error) != RunResult::Done) {
    std::fprintf(stderr, "%s: %s\n", run.name, error.c_str());
    return false;
  }
  timing.pdfBytes = pdfExport(timing.report, run.name).size();
  timing.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return true;
}

// Every system report over the practice, with the parameters its caller
// hands it: a month of claims, the first patient, claim, payment,
// requisition, prescription and appointment, the first doctor.
int runSystemReports(const std::string& folder, const std::string& doctor) {
  const std::string from = "20260215";
  const std::string to = "20260315";
  const std::string patient = trimmed(firstField(folder, "CLAIM", 2));
  const std::string claim = trimmed(firstField(folder, "CLAIM", 0));
  const std::string provider = trimmed(firstField(folder, "DOCTOR", 4));
  const std::string ministry = "0000000000";
  const std::vector<SystemRun> runs = {
      {"CLAIMDR", {from, to}},
      {"PATLIST", {""}},
      {"CLAIMLST", {from, to, "", "", "", doctor}},
      {"STATEMNT", {"00000000", to, patient, "", ministry}},
      {"CLAIMRPT", {patient, claim}},
      {"PATINFO", {patient}},
      {"RECEIPT", {"", trimmed(firstField(folder, "PAYMENT", 0))}},
      {"PAYLIST", {"00000000", to, "", "", "", "", ""}},
      {"LABREQ", {"", trimmed(firstField(folder, "LABREQ", 0))}},
      {"LABLIST", {from, to, "", "", "", "", provider}},
      {"RXSLIP", {"", trimmed(firstField(folder, "RX", 0))}},
      {"RXLIST", {"00000000", to, "", "", "", doctor}},
      {"ENCLIST", {"00000000", to, "", "", "", doctor}},
      {"APPTSLIP", {"", trimmed(firstField(folder, "SCHEDULE", 0))}},
      {"BATCHRPT", {trimmed(firstField(folder, "CLAIM", 7)), ""}},
      {"POSTRA", {trimmed(firstFieldWhere(folder, "MONEY", 0, 5, "B"))}},
      {"POSTRA", {from, to, "", ministry, "", "", "", ""}},
      {"INVALHN", {"00000000", to}},
      {"FEELIST", {}},
      {"DOCLIST", {}},
      {"REFLIST", {}},
      {"DRUGLIST", {}},
      {"MEMOHELD", {}},
      {"PATQRY", {}},
  };
  int status = 0;
  for (const SystemRun& run : runs) {
    Timing timing;
    if (!runSystemReport(folder, run, timing)) {
      status = 1;
      continue;
    }
    std::printf("%-9s %.3f s, %7d rows read, %6d printed on %4zu pages, PDF %8zu bytes%s\n", run.name,
                timing.seconds, timing.report.recordsRead, timing.report.recordsSelected, timing.report.pages.size(),
                timing.pdfBytes, timing.seconds > 2.0 ? "  SLOW" : "");
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const int patients = argc > 1 ? std::atoi(argv[1]) : 25000;
  const bool isOwnFolder = argc <= 2;
  const std::string folder = isOwnFolder ? (fs::temp_directory_path() / "kvo-bench-report").string() : argv[2];
  if (isOwnFolder && !bench::removePractice(folder)) return 1;
  if (!makePractice(folder, patients)) return 1;
  const std::string doctor = firstDoctor(folder);
  int status = 0;
  for (bool isIndexed : {true, false}) {
    for (int run = 0; run < 3; ++run) {
      Timing timing;
      if (!runOnce(folder, doctor, isIndexed, timing)) {
        status = 1;
        break;
      }
      std::printf("%-13s run %d: %.3f s, %d claims read, %d printed on %zu pages, PDF %zu bytes\n",
                  isIndexed ? "through tags" : "whole tables", run + 1, timing.seconds, timing.report.recordsRead,
                  timing.report.recordsSelected, timing.report.pages.size(), timing.pdfBytes);
    }
  }
  if (runSystemReports(folder, doctor) != 0) status = 1;
  if (isOwnFolder && !bench::removePractice(folder)) status = 1;
  return status;
}
