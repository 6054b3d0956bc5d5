/*
 * Builds the demo data directory through the real engine on the first call of demoDirectory() and
 * gives later callers the same result. CountingStore forwards to EngineStore and wraps each
 * appender it gets back, so the rows the engine accepts are counted per table in the rows map.
 */
#include "tests/schema/DemoDirectory.h"

#include <memory>

#include "tests/schema/TempFolder.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace {

// Counts the rows that reach each table on their way to the engine.
class CountingStore : public mkdata::TableStore {
 public:
  class Appender : public mkdata::TableAppender {
   public:
    Appender(std::unique_ptr<mkdata::TableAppender> inner, long& count) : inner_(std::move(inner)), count_(count) {}
    bool append(const std::vector<std::string>& values) override {
      if (!inner_->append(values)) return false;
      // Counted only once the engine has taken the row, so a refused row does not raise the total.
      ++count_;
      return true;
    }
    bool close() override { return inner_->close(); }

   private:
    std::unique_ptr<mkdata::TableAppender> inner_;
    long& count_;
  };

  explicit CountingStore(std::map<std::string, long>& rows) : rows_(rows) {}
  bool create(const std::string& path, const schema::Table& table, std::string& error) override {
    return engine_.create(path, table, error);
  }
  std::unique_ptr<mkdata::TableAppender> openForAppend(const std::string& path, const schema::Table& table,
                                                       std::string& error) override {
    auto inner = engine_.openForAppend(path, table, error);
    if (!inner) return nullptr;
    // Starts a new table's count at zero. References into a std::map stay valid when other entries
    // are added, so the appender can keep this one.
    return std::make_unique<Appender>(std::move(inner), rows_[table.pName]);
  }

 private:
  mkdata::EngineStore engine_;
  std::map<std::string, long>& rows_;
};

}  // namespace

const DemoDirectory& demoDirectory() {
  // Static, so the folder lasts beyond this call, and declared first because the initialiser below
  // uses its path.
  static TempFolder folder;
  static DemoDirectory demo = [] {
    DemoDirectory made;
    made.path = folder.path() / "DATA";
    mkdata::DataDirectoryOptions options;
    options.isDemo = true;
    options.demo.patients = demoPatients;
    mkdata::parseDateText(demoToday, options.demo.today);
    CountingStore store(made.rows);
    mkdata::DataDirectoryReport report;
    // A failure is kept in the result instead of being raised here, so each test must check
    // isCreated first.
    made.isCreated = mkdata::createDataDirectory(made.path.string(), options, store, report);
    made.error = report.error;
    return made;
  }();
  return demo;
}
