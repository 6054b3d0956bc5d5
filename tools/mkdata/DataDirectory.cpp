/*
 * Builds a new data directory: folders first, then each catalogue table, then the starting rows
 * and, when asked for, the rows of a demo or batch practice. It stops before writing anything if a
 * table file is already there. Rows go through StoreTarget, which opens a table's appender at its
 * first row; demo rows pass through DemoInbox on the way, which notes what the inbox files written
 * later will need. Undo lists what was made and is only disarmed on the last step. The appenders
 * are closed before the inbox and template files are written.
 */
#include "tools/mkdata/DataDirectory.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "tools/mkdata/BatchPractice.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DemoInbox.h"
#include "tools/mkdata/DemoTemplates.h"
#include "tools/mkdata/SiteSecret.h"

namespace mkdata {
namespace fs = std::filesystem;

namespace {

// Key of the single row of the settings and version tables.
constexpr const char* singleRowKey = "0000000001";
// Also the start used by the demo's own counters, so both kinds of practice number from the same
// point.
constexpr const char* counterStartText = "2000000000";

// Routes each table's rows to its open appender.
class StoreTarget : public RowTarget {
 public:
  StoreTarget(const fs::path& directory, TableStore& store) : directory_(directory), store_(store) {}

  // Opens the appender on a table's first row and keeps it for the rows that follow. After a
  // failed open the slot is still null, so another row for that table would try the open again.
  bool append(const schema::Table& table, const std::vector<std::string>& values) override {
    TableAppender* pAppender = appenders_[table.id].get();
    if (!pAppender) {
      appenders_[table.id] = store_.openForAppend((directory_ / table.pName).string(), table, error);
      pAppender = appenders_[table.id].get();
      if (!pAppender) return false;
    }
    if (pAppender->append(values)) return true;
    error = std::string("could not add a row to ") + table.pName;
    return false;
  }

  // Goes on closing after one close fails, so that no appender stays open, and returns false if
  // any of them failed. The slots are emptied on the way, so a second call finds nothing to close
  // and returns true.
  bool closeAll() {
    bool ok = true;
    for (auto& pAppender : appenders_) {
      if (pAppender && !pAppender->close()) ok = false;
      pAppender.reset();
    }
    // A more exact reason left by append is kept.
    if (!ok && error.empty()) error = "could not write the rows out";
    return ok;
  }

  std::string error;

 private:
  fs::path directory_;
  TableStore& store_;
  // Indexed directly by table.id, hence one slot more than the highest id.
  std::unique_ptr<TableAppender> appenders_[schema::lastTableId + 1];
};

// Removes, on failure, what this run created, the last made first (files
// before their folders); a successful run keeps all.
class Undo {
 public:
  ~Undo() {
    if (isKept) return;
    std::error_code ignored;
    // fs::remove deletes a folder only when it is empty, so one that holds something else stays.
    // Errors are dropped because a destructor has no caller to tell.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) fs::remove(*it, ignored);
  }
  std::vector<fs::path> paths;
  bool isKept = false;
};

// The table files already in the folder, by a case-blind name match (DOS
// names and Windows folders ignore case; a Linux folder does not).
std::vector<std::string> existingTableFiles(const fs::path& directory) {
  std::set<std::string> names;
  for (const schema::Table& table : schema::tables()) {
    for (const std::string& extension : tableExtensions()) names.insert(std::string(table.pName) + extension);
  }
  std::vector<std::string> found;
  std::error_code error;
  // A folder that does not exist yet holds no tables, so the empty list lets creation go ahead.
  if (!fs::is_directory(directory, error)) return found;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    std::string name = entry.path().filename().string();
    // Upper case on both sides makes claim.dbf match CLAIM.DBF. The cast to unsigned char is
    // needed because toupper is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (names.count(name)) found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Makes missing parents first, so undo lists RAS before RAS/IN before RAS/IN/MSG and its backward
// walk can empty each folder before removing it. Folders that were there before are not listed and
// so survive a failure.
bool makeFolder(const fs::path& folder, Undo& undo, std::string& error) {
  std::error_code code;
  if (fs::is_directory(folder, code)) return true;
  if (!folder.parent_path().empty() && !makeFolder(folder.parent_path(), undo, error)) return false;
  // create_directory also returns false, without an error, when the folder already exists; only a
  // path that is still not a directory counts as a failure.
  if (!fs::create_directory(folder, code) && !fs::is_directory(folder)) {
    error = "could not create the folder " + folder.string() + ": " + code.message();
    return false;
  }
  undo.paths.push_back(folder);
  return true;
}

std::string yearEndBefore(int today) {
  return std::to_string(civilDate(today).year - 1) + "1231";
}

// The report templates the demo practice's REPORT rows name.
bool writeTemplates(const fs::path& root, Undo& undo, std::string& error) {
  for (const DemoTemplate& t : demoTemplates()) {
    const fs::path file = root / "RPT" / (std::string(t.pName) + ".RPT");
    std::ofstream out(file, std::ios::binary);
    out << t.pText;
    // The flush forces the text out, and a stream that failed to open or write is still in its
    // failed state here, so one test covers all three.
    if (!out.flush()) {
      error = "could not write " + file.string();
      return false;
    }
    undo.paths.push_back(file);
  }
  return true;
}

// With pCounters, ODOMETER takes the values the demo ended on, so that later keys continue after
// its rows. Without it the counters get the common start, except 5 and 6, which are left blank.
bool writeFirstRows(RowTarget& target, int today, const DemoCounters* pCounters, bool isIndexedToday) {
  Row odometer(*schema::tableByName("ODOMETER"));
  for (int counter = 0; counter < 10; ++counter) {
    std::string value = counterStartText;
    if (pCounters) value = pCounters->values[counter];
    else if (counter == 5 || counter == 6) value.clear();
    // A counter's number is also its column position: the ten counters are the first ten columns
    // of ODOMETER.
    odometer.set(odometer.table().columns[counter].pName, value);
  }
  Row setup(*schema::tableByName("SETUP"));
  // No card reader; 9600 baud, no parity, 8 data bits, 1 stop bit when one
  // is chosen.
  setup.set("SETUPKEY", singleRowKey).set("CRPORT", "4").set("CRBAUD", "5").set("CRPARITY", "2");
  setup.set("CRDATABIT", "1").set("CRSTOPBIT", "0");
  setup.set("FORCERAS", false).set("OBECINIT", false).set("MEMOSIGNED", false);
  setup.set("OBECON", false).set("OBECCLR", false).set("YEAREND", yearEndBefore(today));
  setup.set("SITESECRET", makeSiteSecret());
  // The tables of a practice written with its rows (the demo, the batch
  // practice) are indexed as they are written: its first day's batch need
  // not re-index them.
  if (isIndexedToday) setup.set("LASTINDEX", dateText(today));
  // Its eligibility statuses are this version's answers: there are no old
  // ones for the first start to clear.
  if (pCounters) setup.set("OBECCLR", true);
  Row version(*schema::tableByName("VERSION"));
  version.set("KEY", singleRowKey).set("VERSION", "1");
  return target.append(odometer.table(), odometer.values()) && target.append(setup.table(), setup.values()) &&
         target.append(version.table(), version.values());
}

}  // namespace

const std::vector<std::string>& dataFolders() {
  static const std::vector<std::string> folders = {
      "LOG", "RPT", "REP", "WAV", "CHG/DATA", "CHG/RPT",
      "RAS/IN/MSG", "RAS/IN/CODE", "RAS/IN/OBEC", "RAS/OUT/OBEC", "RAS/DRS",
  };
  return folders;
}

const std::vector<std::string>& tableExtensions() {
  static const std::vector<std::string> extensions = {".DBF", ".CDX", ".FPT"};
  return extensions;
}

bool createDataDirectory(const std::string& directory, const DataDirectoryOptions& options, TableStore& store,
                         DataDirectoryReport& report) {
  const fs::path root(directory);
  std::vector<std::string> existing = existingTableFiles(root);
  if (!existing.empty()) {
    report.error = directory + " already holds " + existing.front();
    if (existing.size() > 1) report.error += " and " + std::to_string(existing.size() - 1) + " more table files";
    report.error += "; nothing was written";
    return false;
  }
  // Declared before target and so destroyed after it: the appenders are gone by the time files are
  // removed.
  Undo undo;
  if (!makeFolder(root, undo, report.error)) return false;
  for (const std::string& folder : dataFolders()) {
    if (!makeFolder(root / fs::path(folder), undo, report.error)) return false;
  }
  for (const schema::Table& table : schema::tables()) {
    const fs::path path = root / table.pName;
    std::string error;
    if (!store.create(path.string(), table, error)) {
      report.error = std::string("could not create ") + table.pName + ": " + error;
      return false;
    }
    // The store adds the extensions itself, so each possible file is looked for and only those
    // found are listed for removal. The += extends the file name, where / would add a path part.
    for (const std::string& extension : tableExtensions()) {
      fs::path file = path;
      file += extension;
      std::error_code code;
      if (fs::exists(file, code)) undo.paths.push_back(file);
    }
  }
  report.lines.push_back("created " + std::to_string(schema::tables().size()) + " tables in " + directory);

  StoreTarget target(root, store);
  DemoCounters counters;
  DemoInbox inbox(target);
  if (options.isDemo) {
    if (!writeDemoPractice(inbox, options.demo, counters, report.error)) {
      // The target's reason names the table and the cause, so it replaces the practice writer's
      // general one.
      if (!target.error.empty()) report.error = target.error;
      target.closeAll();
      return false;
    }
  }
  if (!options.isDemo && options.batchClaims > 0 &&
      !writeBatchPractice(target, options.demo.today, options.batchClaims, report.error)) {
    target.closeAll();
    return false;
  }
  const bool isWrittenWithRows = options.isDemo || options.batchClaims > 0;
  // Closing is part of the condition because buffered rows may fail only when written out. If
  // closeAll is what failed, the second call below has nothing left to do.
  if (!writeFirstRows(target, options.demo.today, options.isDemo ? &counters : nullptr, isWrittenWithRows) ||
      !target.closeAll()) {
    report.error = target.error.empty() ? "could not write the first rows" : target.error;
    target.closeAll();
    return false;
  }
  if (options.isDemo && !inbox.write(directory, options.demo.today, report.error)) return false;
  if (options.isDemo && !writeTemplates(root, undo, report.error)) return false;
  if (options.isDemo) {
    report.lines.push_back("wrote the demo practice: three doctors and " + std::to_string(options.demo.patients) +
                           " patients, seen from " + dateText(options.demo.today));
    if (options.demo.accountClaims || options.demo.accountPayments) {
      report.lines.push_back("with " + std::to_string(options.demo.accountClaims) +
                             " more private and insured claims and " + std::to_string(options.demo.accountPayments) +
                             " payments on their accounts");
    }
  }
  undo.isKept = true;
  return true;
}

}  // namespace mkdata
