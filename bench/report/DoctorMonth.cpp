/*
 * Prepares a demo practice on disk and times one fixed report over it, from reading the tables to
 * the finished PDF. A caller makes the practice first, takes a doctor's key from it and hands both
 * to the run, along with a factory that decides how the tables are opened. That factory lets the
 * same template and timing serve different sources. The functions share no state but the folder.
 */
#include "bench/report/DoctorMonth.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/report/core/ReportExport.h"
#include "platform/report/core/Template.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

using namespace kvo::report;
namespace fs = std::filesystem;

namespace bench {

namespace {

// param1 is empty here and set for each run. The dates are compared as yyyymmdd texts, whose order
// is that of the calendar, and they must stay within the time the demo practice covers.
const char* kTemplate = R"(
REPORT "One doctor's month"
PAGE LENGTH 60 WIDTH 80
TABLE CLAIM LOCATION "CLAIM.DBF"
TABLE PATIENT LOCATION "PATIENT.DBF"
TABLE DOCTOR LOCATION "DOCTOR.DBF"
LINK {CLAIM.PATKEY} TO {PATIENT.PATKEY}
LINK {CLAIM.DOCTOR} TO {DOCTOR.KEY}
FORMULA param1 = ''
FORMULA param2 = '20260201'
FORMULA param3 = '20260228'
SELECT {CLAIM.DOCTOR} = {@param1} and {CLAIM.CLAIMDATE} >= {@param2} and {CLAIM.CLAIMDATE} <= {@param3}
GROUP {CLAIM.STATUS}
SORT {CLAIM.CLAIMDATE}, {CLAIM.CLAIMNO}
BAND PAGEHEADER
  LINE AT 1 "Claims of Dr. " + {DOCTOR.SURNAME} AT 60 WIDTH 21 RIGHT "Page " + ToText(PageNumber())
  LINE
END
BAND DETAIL
  LINE
    AT 1 WIDTH 10 {CLAIM.CLAIMDATE}
    AT 12 WIDTH 8 {CLAIM.CLAIMNO}
    AT 21 WIDTH 30 {PATIENT.SURNAME} + ", " + {PATIENT.FIRSTNAME}
    AT 52 WIDTH 1 {CLAIM.STATUS}
    AT 55 WIDTH 12 RIGHT ToNumber({CLAIM.AMOUNT})
END
BAND GROUPFOOTER 1
  LINE AT 3 "Status " + {CLAIM.STATUS} + ": " + ToText(Count()) AT 55 WIDTH 12 RIGHT Sum(ToNumber({CLAIM.AMOUNT}))
END
)";

}  // namespace

// CLAIM.DBF alone decides whether a practice is there. One found is used as it is, even if it was
// made for another number of patients.
bool makePractice(const std::string& folder, int patients) {
  if (fs::exists(fs::path(folder) / "CLAIM.DBF")) return true;
  mkdata::DataDirectoryOptions options;
  options.isDemo = true;
  options.demo.patients = patients;
  // The day is fixed so that February 2026, which the template selects, lies just behind it.
  options.demo.today = mkdata::dayNumber({2026, 3, 15});
  mkdata::EngineStore store;
  mkdata::DataDirectoryReport made;
  const auto start = std::chrono::steady_clock::now();
  if (!mkdata::createDataDirectory(folder, options, store, made)) {
    std::fprintf(stderr, "practice: %s\n", made.error.c_str());
    return false;
  }
  std::printf("practice of %d patients written in %.1f s\n", patients,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return true;
}

// A folder that does not exist counts as removed. Write permission is added to every entry before
// the removal, since Windows refuses to delete read-only files.
bool removePractice(const std::string& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) return true;
  // The demo's received files are read-only: they go as well.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // A permission that cannot be changed does not end the walk; if the file then cannot be
    // deleted, remove_all reports it.
    std::error_code ignored;
    fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  }
  if (!ec) fs::remove_all(folder, ec);
  if (ec) std::printf("could not remove %s: %s\n", folder.c_str(), ec.message().c_str());
  return !ec;
}

// Empty when the table cannot be opened or has no first record. The key is returned untrimmed.
std::string firstDoctor(const std::string& folder) {
  std::unique_ptr<xbase::Table> doctors;
  if (xbase::Table::open((folder + "/DOCTOR").c_str(), nullptr, doctors) != xbase::rSuccess) return "";
  if (doctors->top() != xbase::rSuccess) return "";
  return doctors->fieldText(0);
}

bool runDoctorMonth(const std::string& folder, const std::string& doctor, const RowSourceFactory& open,
                    Timing& timing) {
  Template t;
  std::string error;
  // The key becomes a text literal, 3000000000 giving '3000000000', so it must not contain a
  // single quote.
  if (!parseTemplate(kTemplate, t, error) || !t.setFormula("param1", "'" + doctor + "'", error)) {
    std::fprintf(stderr, "template: %s\n", error.c_str());
    return false;
  }
  // Each alias is also its file's name, so CLAIM becomes CLAIM.DBF in the practice's folder.
  for (TemplateTable& table : t.tables) table.location = folder + "/" + table.alias + ".DBF";
  const auto start = std::chrono::steady_clock::now();
  if (runReport(t, open, RunOptions{}, timing.report, error) != RunResult::Done) {
    std::fprintf(stderr, "run: %s\n", error.c_str());
    return false;
  }
  // The export belongs to the measured time, so it has to come before the clock is read. Only its
  // size is kept.
  timing.pdfBytes = pdfExport(timing.report, "bench").size();
  timing.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return true;
}

}  // namespace bench
