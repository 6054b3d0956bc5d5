// Running reports over the demo practice: the example templates against their expected
// text and comma-separated exports, totals by group and page, paging, the PDF file, and
// the messages of runs that fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "platform/report/core/ReportExport.h"
#include "platform/report/core/ReportRunner.h"
#include "platform/report/core/TableData.h"
#include "platform/report/core/Template.h"
#include "tests/report/DemoPractice.h"

using namespace kvo::report;

namespace {

std::string templatePath(const std::string& name) {
  return demo::sourceDir() + "/platform/report/templates/" + name + ".RPT";
}

std::string expectedPath(const std::string& name) { return demo::sourceDir() + "/tests/data/report/" + name; }

RunOptions fixedDate() {
  RunOptions o;
  o.printDate = dayFromYmd(2026, 3, 15);
  return o;
}

Template load(const std::string& name) {
  Template t;
  std::string error;
  EXPECT_TRUE(loadTemplate(templatePath(name), t, error)) << error;
  return t;
}

RenderedReport run(Template& t) {
  RenderedReport r;
  std::string error;
  EXPECT_EQ(runReport(t, demo::memoryFactory(), fixedDate(), r, error), RunResult::Done) << error;
  return r;
}

std::string runFails(Template& t, RunResult expected = RunResult::Failed) {
  RenderedReport r;
  std::string error;
  EXPECT_EQ(runReport(t, demo::memoryFactory(), fixedDate(), r, error), expected);
  return error;
}

Template inlineTemplate(const std::string& text) {
  Template t;
  std::string error;
  EXPECT_TRUE(parseTemplate(text, t, error)) << error;
  return t;
}

// Page text without its trailing blank lines, for compact expectations.
std::string pageText(const RenderedReport& r, size_t page) {
  std::string out;
  for (const std::string& line : r.pages[page]) {
    size_t e = line.find_last_not_of(' ');
    out += (e == std::string::npos ? std::string() : line.substr(0, e + 1)) + "\n";
  }
  while (out.size() > 1 && out[out.size() - 2] == '\n') out.pop_back();
  return out;
}

void expectFile(const std::string& expectedName, const std::string& actual) {
  std::string expected = demo::readFile(expectedPath(expectedName));
  if (expected != actual) {
    static const std::string folder = demo::tempFolder("actual", true);
    std::string saved = folder + "/" + expectedName;
    std::string ignored;
    writeFileWhole(saved, actual, ignored);
    ADD_FAILURE() << expectedName << " differs from the run's output, written to " << saved;
  }
}

// Parameters as the report queue hands them: the formula fields and the selection's placeholders.
void setDateRange(Template& t, const std::string& from, const std::string& to) {
  std::string error;
  ASSERT_TRUE(t.setFormula("param1", "'" + from + "'", error)) << error;
  ASSERT_TRUE(t.setFormula("param2", "'" + to + "'", error)) << error;
  std::string selection = t.selectionText;
  selection.replace(selection.find("{@param1}"), 9, "\"" + from + "\"");
  selection.replace(selection.find("{@param2}"), 9, "\"" + to + "\"");
  ASSERT_TRUE(t.setSelection(selection, error)) << error;
}

}  // namespace

TEST(ReportRun, PatientListMatchesItsExpectedExports) {
  Template t = load("PATLIST");
  RenderedReport r = run(t);
  EXPECT_EQ(r.recordsRead, 6);
  EXPECT_EQ(r.recordsSelected, 5);  // one patient is inactive
  EXPECT_EQ(r.recordsPrinted, 5);
  ASSERT_EQ(r.pages.size(), 1u);
  expectFile("PATLIST.txt", textExport(r));
  expectFile("PATLIST.csv", csvExport(r));
}

TEST(ReportRun, ClaimsByDoctorTotalsEachDoctorAndTheRange) {
  Template t = load("CLAIMDR");
  setDateRange(t, "20260101", "20260131");
  RenderedReport r = run(t);
  EXPECT_EQ(r.recordsRead, 7);
  EXPECT_EQ(r.recordsSelected, 4);
  expectFile("CLAIMDR.txt", textExport(r));
  expectFile("CLAIMDR.csv", csvExport(r));
  std::string page = pageText(r, 0);
  EXPECT_NE(page.find("Claim dates 01-JAN-2026 to 31-JAN-2026"), std::string::npos);
  EXPECT_TRUE(std::regex_search(page, std::regex("Total for Dr. O'Neil: 1 claim +77.20 +0.00")));
  EXPECT_TRUE(std::regex_search(page, std::regex("Total for Dr. Singh: 1 claim +142.55 +0.00")));
  EXPECT_TRUE(std::regex_search(page, std::regex("Total for Dr. Tremblay: 2 claims +58.70 +54.70")));
  EXPECT_TRUE(std::regex_search(page, std::regex("Grand total: 4 claims, 2 paid +278.45 +54.70")));
  EXPECT_LT(page.find("O'Neil"), page.find("Singh"));
  EXPECT_LT(page.find("Singh"), page.find("Tremblay"));
}

TEST(ReportRun, BreaksPagesAndNumbersThem) {
  Template t = load("PATLIST");
  t.pageLength = 10;  // 4 header and 2 footer lines leave 4 for the body
  RenderedReport r = run(t);
  ASSERT_EQ(r.pages.size(), 2u);
  for (const auto& page : r.pages) EXPECT_EQ(page.size(), 10u);
  EXPECT_EQ(r.pages[0][9].find("Page 1 of 2"), 34u);
  EXPECT_NE(r.pages[1][9].find("Page 2 of 2"), std::string::npos);
  EXPECT_NE(r.pages[1][0].find("PATIENT LIST"), std::string::npos);
  EXPECT_EQ(r.pages[1][4].substr(0, 13), "Nguyen, Thanh");
  EXPECT_EQ(r.pages[1][6].substr(0, 19), "Patients listed: 5 ");

  std::string text = textExport(r);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
}

TEST(ReportRun, TotalsPerPageAndKeepsABandOnOnePage) {
  Template t = load("CLAIMDR");
  t.pageLength = 13;  // 5 header and 2 footer lines leave 6 for the body
  RenderedReport r = run(t);
  ASSERT_EQ(r.pages.size(), 4u);
  // Page 1 holds O'Neil's header and his 3 claims; his 3-line footer does not fit and moves on whole.
  EXPECT_EQ(pageText(r, 0).find("Total for Dr. O'Neil"), std::string::npos);
  EXPECT_EQ(r.pages[1][5].find_first_not_of(' '), 54u);
  EXPECT_NE(r.pages[1][6].find("Total for Dr. O'Neil: 3 claims"), std::string::npos);
  EXPECT_TRUE(std::regex_search(r.pages[0][12], std::regex("^Billed on this page: 170.90 ")));
  EXPECT_TRUE(std::regex_search(r.pages[1][12], std::regex("^Billed on this page: 142.55 ")));
}

TEST(ReportRun, KeepsAGroupHeaderWithItsFirstRow) {
  Template t = load("CLAIMDR");
  t.pageLength = 15;  // 8 body lines: O'Neil's group takes 7, and Singh's header alone would fit below it
  RenderedReport r = run(t);
  ASSERT_GE(r.pages.size(), 2u);
  EXPECT_EQ(pageText(r, 0).find("Dr. Singh"), std::string::npos);
  EXPECT_EQ(r.pages[1][5].substr(0, 27), "Dr. Singh, Chandra (034567)");
  EXPECT_EQ(r.pages[1][6].substr(0, 10), "2026-01-20");
}

TEST(ReportRun, NestsGroupsAndStartsNewPages) {
  Template t = inlineTemplate(
      "TABLE CLAIM LOCATION \"CLAIM\"\n"
      "PAGE LENGTH 8 WIDTH 30\n"
      "GROUP {CLAIM.DOCTOR} DESCENDING\n"
      "GROUP {CLAIM.STATUS}\n"
      "SORT {CLAIM.CLAIMNO} DESCENDING\n"
      "BAND GROUPHEADER 1 NEWPAGE\nLINE AT 1 \"Doctor \" + Right({CLAIM.DOCTOR}, 1)\nEND\n"
      "BAND DETAIL\nLINE AT 3 {CLAIM.STATUS} AT 5 {CLAIM.CLAIMNO}\nEND\n"
      "BAND GROUPFOOTER 2\nLINE AT 3 {CLAIM.STATUS} + \" total\" AT 15 WIDTH 8 RIGHT Sum(ToNumber({CLAIM.AMOUNT}))\nEND\n"
      "BAND GROUPFOOTER 1\nLINE AT 1 \"Doctor total\" AT 15 WIDTH 8 RIGHT Sum(ToNumber({CLAIM.AMOUNT}))\nEND\n");
  RenderedReport r = run(t);
  ASSERT_EQ(r.pages.size(), 3u);  // one page for each doctor
  EXPECT_EQ(pageText(r, 0), "Doctor 3\n  X 4\n  X total       142.55\nDoctor total    142.55\n");
  EXPECT_EQ(pageText(r, 1), "Doctor 2\n  A 7\n  A 6\n  A total        93.70\n  T 2\n  T total        77.20\nDoctor total    170.90\n");
  EXPECT_EQ(pageText(r, 2),
            "Doctor 1\n  A 1\n  A total        33.70\n  E 3\n  E total        25.00\n  T 5\n  T total        33.70\n"
            "Doctor total     92.40\n");
}

TEST(ReportRun, AnEmptySelectionStillPrintsTheReportBands) {
  Template t = load("CLAIMDR");
  setDateRange(t, "20270101", "20271231");
  RenderedReport r = run(t);
  EXPECT_EQ(r.recordsSelected, 0);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_TRUE(std::regex_search(pageText(r, 0), std::regex("Grand total: 0 claims, 0 paid +0.00 +0.00")));
  EXPECT_EQ(r.csvRows.size(), 0u);
}

TEST(ReportRun, NamesTheFaultOfARunThatCannotComplete) {
  {
    Template t = load("CLAIMDR");
    std::string error;
    ASSERT_TRUE(t.setFormula("param1", "'soon'", error));
    EXPECT_EQ(runFails(t), "Error in the selection formula: line 38, column 26: 'soon' is not a date (YYYYMMDD)");
  }
  {
    Template t = inlineTemplate("TABLE CLAIM LOCATION \"C:\\OLD\\NOTHERE.DBF\"\n");
    EXPECT_EQ(runFails(t), "Cannot open the table C:\\OLD\\NOTHERE.DBF");
  }
  {
    Template t = inlineTemplate("TABLE CLAIM LOCATION \"CLAIM\"\nBAND DETAIL\nLINE AT 1 {CLAIM.NOPE}\nEND\n");
    EXPECT_EQ(runFails(t), "Error in band DETAIL: line 3, column 11: table CLAIM has no field NOPE");
  }
  {
    Template t = inlineTemplate("TABLE CLAIM LOCATION \"CLAIM\"\nSELECT {CLAIM.STATUS}\n");
    EXPECT_EQ(runFails(t), "Error in the selection formula: it must be a condition, not a text");
  }
  {
    Template t = inlineTemplate("TABLE CLAIM LOCATION \"CLAIM\"\nBAND DETAIL\nLINE AT 1 Sum({CLAIM.PAYPROG})\nEND\n");
    EXPECT_EQ(runFails(t), "Error in band DETAIL: line 3, column 11: Sum is only allowed in group, page and report bands");
  }
  {
    Template t = inlineTemplate(
        "TABLE CLAIM LOCATION \"CLAIM\"\nTABLE DOCTOR LOCATION \"DOCTOR\"\nLINK {CLAIM.DOCTOR} TO {DOCTOR.NUMBER}\n");
    EXPECT_EQ(runFails(t), "Error in report template, link on line 3: table DOCTOR has no field NUMBER");
  }
  {
    Template t = inlineTemplate(
        "TABLE CLAIM LOCATION \"CLAIM\"\nTABLE DOCTOR LOCATION \"DOCTOR\"\nLINK {CLAIM.NUMBER} TO {DOCTOR.KEY}\n");
    EXPECT_EQ(runFails(t), "Error in report template, link on line 3: table CLAIM has no field NUMBER");
  }
  {
    Template t = inlineTemplate(
        "TABLE CLAIM LOCATION \"CLAIM\"\nTABLE PATIENT LOCATION \"PATIENT\"\nTABLE DOCTOR LOCATION \"DOCTOR\"\n"
        "FORMULA doctor = {DOCTOR.KEY}\nLINK {CLAIM.PATKEY}, {@doctor} TO {PATIENT.PATKEY}, {PATIENT.DOCTORKEY}\n"
        "LINK {CLAIM.DOCTOR} TO {DOCTOR.KEY}\n");
    EXPECT_EQ(runFails(t), "Error in report template, link on line 5: its key reads table DOCTOR, which is not linked before it");
  }
  {
    Template t = inlineTemplate(
        "TABLE CLAIM LOCATION \"CLAIM\"\nTABLE DOCTOR LOCATION \"DOCTOR\"\nLINK Max({CLAIM.DOCTOR}) TO {DOCTOR.KEY}\n");
    EXPECT_EQ(runFails(t), "Error in report template, link on line 3: line 3, column 6: Max is only allowed in group, page and report bands");
  }
  {
    Template t = inlineTemplate("TABLE CLAIM LOCATION \"CLAIM\"\nPAGE LENGTH 5\nBAND PAGEHEADER\nLINE\nLINE\nLINE\nLINE\nLINE\nEND\n");
    EXPECT_EQ(runFails(t), "Error in report template: the page header and footer leave no room on a page of 5 lines");
  }
  {
    Template t = load("PATLIST");
    RunOptions o = fixedDate();
    o.isCancelled = [] { return true; };
    RenderedReport r;
    std::string error;
    EXPECT_EQ(runReport(t, demo::memoryFactory(), o, r, error), RunResult::Cancelled);
    EXPECT_EQ(error, "The report was cancelled");
  }
}

// Formula k adds formula k-1 to itself: computed anew at every use, formula 24 would take
// 16 million steps a row.
std::string doublingChain(const std::string& first, const std::string& band) {
  std::string text = "TABLE CLAIM LOCATION \"CLAIM\"\nFORMULA f0 = " + first + "\n";
  for (int k = 1; k <= 24; ++k)
    text += "FORMULA f" + std::to_string(k) + " = {@f" + std::to_string(k - 1) + "} + {@f" + std::to_string(k - 1) + "}\n";
  return text + band;
}

TEST(ReportRun, ComputesEachFormulaOnceARowHoweverOftenItIsUsed) {
  Template t = inlineTemplate(doublingChain("Round(ToNumber({CLAIM.CLAIMNO}))",
                                            "BAND DETAIL\nLINE AT 1 {@f24} AT 20 {@f23}\nEND\n"
                                            "BAND REPORTFOOTER\nLINE AT 1 Sum({@f24})\nEND\n"));
  RenderedReport r = run(t);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(pageText(r, 0),
            "16777216           8388608\n33554432           16777216\n50331648           25165824\n"
            "67108864           33554432\n83886080           41943040\n100663296          50331648\n"
            "117440512          58720256\n469762048\n");
}

TEST(ReportRun, RefusesATextThatGrowsBeyondItsLimit) {
  Template t = inlineTemplate(doublingChain("'x'", "BAND DETAIL\nLINE AT 1 WIDTH 10 {@f24}\nEND\n"));
  EXPECT_EQ(runFails(t), "Error in band DETAIL: formula f16: line 18, column 22: the text grows longer than 65535 characters");
  Template fits = inlineTemplate(doublingChain("'x'", "BAND DETAIL\nLINE AT 1 Len({@f15})\nEND\n"));
  EXPECT_EQ(pageText(run(fits), 0).substr(0, 6), "32768\n");
}

TEST(ReportRun, ExportsCsvFieldsQuotedWhereNeeded) {
  RenderedReport r;
  r.csvHeader = {"Name", "Note"};
  r.csvRows = {{"Baker, Sam", "said \"hi\""}, {" lead", "plain"}, {"two\nlines", ""}};
  EXPECT_EQ(csvExport(r), "Name,Note\r\n\"Baker, Sam\",\"said \"\"hi\"\"\"\r\n\" lead\",plain\r\n\"two\nlines\",\r\n");
}

TEST(ReportRun, WritesAPdfWithACorrectCrossReferenceTable) {
  Template t = load("CLAIMDR");
  t.pageLength = 16;
  RenderedReport r = run(t);
  std::string pdf = pdfExport(r, "Claims by Doctor");
  ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  size_t startxref = pdf.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  size_t xref = std::stoul(pdf.substr(startxref + 10));
  ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
  int count = 0;
  std::sscanf(pdf.c_str() + xref, "xref\n0 %d", &count);
  EXPECT_EQ(count, int(4 + 2 * r.pages.size() + 1));
  size_t entry = pdf.find('\n', xref + 5) + 1 + 20;  // past the free entry
  for (int n = 1; n < count; ++n, entry += 20) {
    size_t offset = std::stoul(pdf.substr(entry, 10));
    EXPECT_EQ(pdf.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << "object " << n;
  }
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
}

#ifndef _WIN32
TEST(ReportRun, PdfOpensWithPdftotextAndHoldsTheReportLines) {
  if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  Template t = load("CLAIMDR");
  setDateRange(t, "20260101", "20260131");
  RenderedReport r = run(t);
  std::string folder = demo::tempFolder("pdf");
  std::string error;
  ASSERT_TRUE(writeFileWhole(folder + "/claims.pdf", pdfExport(r, "Claims by Doctor"), error)) << error;
  ASSERT_EQ(std::system(("pdftotext -layout " + folder + "/claims.pdf " + folder + "/claims.txt").c_str()), 0);
  std::string text = demo::readFile(folder + "/claims.txt");
  for (const char* line : {"CLAIMS BY DOCTOR", "Printed 15-MAR-2026", "Dr. O'Neil, Brian (023456)",
                           "Martin, Louise", "Total for Dr. Tremblay: 2 claims", "278.45",
                           "Page 1 of 1"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
}
#endif

// Passwords and the installation's secret are never given to a template,
// wherever it names them and whatever alias it gives their table.
TEST(ReportRun, RefusesATemplateThatNamesASecretField) {
  const char* const kept = " holds a password or secret and is never given to a report";
  const struct {
    const char* text;
    std::string error;
  } cases[] = {
      {"TABLE DOCTOR LOCATION \"DOCTOR\"\nBAND DETAIL\nLINE AT 1 {DOCTOR.PASSWORD}\nEND\n",
       std::string("Error in band DETAIL: line 3, column 11: field PASSWORD of table DOCTOR") + kept},
      {"TABLE D LOCATION \"C:\\KVO\\DATA\\doctor.dbf\"\nSELECT {D.raspasswd} = 'X'\n",
       std::string("Error in the selection formula: line 2, column 8: field raspasswd of table D") + kept},
      {"TABLE DOCTOR LOCATION \"DOCTOR\"\nFORMULA p = Left({DOCTOR.PASSWORD}, 1)\nBAND DETAIL\nLINE AT 1 {@p}\nEND\n",
       std::string("line 2, column 18: field PASSWORD of table DOCTOR") + kept},
      {"TABLE CLAIM LOCATION \"CLAIM\"\nTABLE DOCTOR LOCATION \"DOCTOR\"\nLINK {CLAIM.DOCTOR} TO {DOCTOR.PASSWORD}\n",
       std::string("Error in report template, link on line 3: field PASSWORD of table DOCTOR") + kept},
  };
  for (const auto& c : cases) {
    Template t = inlineTemplate(c.text);
    const std::string error = runFails(t);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  Template allowed = inlineTemplate("TABLE DOCTOR LOCATION \"DOCTOR\"\nBAND DETAIL\nLINE AT 1 {DOCTOR.SURNAME}\nEND\n");
  run(allowed);

  EXPECT_EQ(secretFieldsOf("C:\\KVO\\DATA\\SETUP.DBF"), (std::vector<std::string>{"SITESECRET", "SUPERVPASS"}));
  EXPECT_EQ(secretFieldsOf("setup"), (std::vector<std::string>{"SITESECRET", "SUPERVPASS"}));
  EXPECT_EQ(secretFieldsOf("DOCTOR"), (std::vector<std::string>{"PASSWORD", "RASPASSWD"}));
  EXPECT_TRUE(secretFieldsOf("C:\\SETUP\\PATIENT.DBF").empty());
}
