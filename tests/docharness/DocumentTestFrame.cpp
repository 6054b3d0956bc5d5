/*
 * Stands in for the program's main window in document tests. It answers from table paths under one
 * data directory, from public members the test sets, or through the program's own settings, guard,
 * log-on and openers, which Services holds together. setDataDirectory has to come first: until
 * then there is no Services, and the calls that need it give a blank or 0 or do nothing. The
 * test's doctor is handed to the log-on just before each call that depends on it, so a test may
 * change it between calls.
 */
#include "tests/docharness/DocumentTestFrame.h"

#include "app/accounts/PaymentApplier.h"
#include "app/documents/ReportDump.h"
#include "app/documents/SetupLayout.h"
#include "app/documents/TableIndexing.h"
#include "app/documents/TableLocator.h"
#include "app/shell/DoctorLogOn.h"
#include "app/shell/DocumentOpeners.h"
#include "app/shell/FrameState.h"
#include "app/shell/PasswordGuard.h"
#include "app/shell/SiteSettings.h"
#include "framework/core/Date.h"
#include "framework/core/List.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"

namespace kvo::test {

// The frame's guard, log-on and openers over the data directory.
struct DocumentTestFrame::Services {
  // The locator needs its directory before loadSetup, as the settings were built on it, and the
  // guard is told only once the settings are loaded.
  explicit Services(const std::string& folder)
      : settings(locator), guard(settings, locator), logOn(locator, settings, guard),
        openers(logOn, guard, settings, locator) {
    locator.dataDirectory = String(folder.c_str());
    settings.loadSetup();
    guard.settingsLoaded();
  }
  // Members are constructed in the order declared here, and each later one is built from earlier
  // ones, so the order must stay.
  TableLocator locator;
  SiteSettings settings;
  PasswordGuard guard;
  DoctorLogOn logOn;
  DocumentOpeners openers;
};

DocumentTestFrame::DocumentTestFrame(Attr& attr, CallBack& callBack) : Frame(attr, callBack) {
  Date today;
  today.today();
  setup.setLong(today.dayNumber, SetupLayout::kLastIndex);
}

void DocumentTestFrame::setDataDirectory(const std::string& folder) {
  dataDirectory = folder;
  // tablePath joins the table's name straight on, so "C:\T" and "C:\T\" must both end up as
  // "C:\T\".
  if (!dataDirectory.empty() && dataDirectory.back() != '\\') dataDirectory += '\\';
  // Starting from new views lets the function be called again for another folder. dataDirectory is
  // already set by now, because tablePath reads it.
  odometer = Vue();
  List paths(1);
  paths.insert(new String(tablePath(tbl::kOdometer, 0)));
  odometer.setDataBases(paths);
  reportDump = Vue();
  reportdump::open(reportDump, tablePath(tbl::kRptdump, 0));
  services = std::make_shared<Services>(dataDirectory);
  // A supervisor question from the openers thus ends in this frame's counter and preset answer.
  services->openers.askSupervisor = [this] { return requireSupervisor(); };
}

void DocumentTestFrame::openDocument(int typeId, Record& record, int first, int second, int reuse) {
  if (!services) return;
  services->logOn.doctorRecord = doctor;
  services->locator.labCodeTable = String(labCodeTable.c_str());
  services->openers.open(typeId, record, first, second, reuse);
}

Record DocumentTestFrame::doctorHoursRecord(const String& providerNumber, int reload) {
  if (!services) return Record();
  services->logOn.doctorRecord = doctor;
  return services->logOn.doctorHoursRecord(providerNumber, reload);
}

AccountChanges* DocumentTestFrame::accountChanges() { return frame::pPaymentApplier; }

int DocumentTestFrame::isSupervisorAccepted() { return frame::supervisorAccepted; }

String DocumentTestFrame::tablePath(int tableId, int) {
  const schema::Table* table = schema::tableById(tableId);
  if (!table || dataDirectory.empty()) return String();
  // The laboratory's own table replaces LABCODE0 only if its name passes the locator's check. In
  // "D:\T\" a labCodeTable of LAB7 gives "D:\T\LAB7"; otherwise the catalogue's name is used.
  if (tableId == tbl::kLabcode0 && TableLocator::isSafeTableName(String(labCodeTable.c_str()))) {
    return String((dataDirectory + labCodeTable).c_str());
  }
  return String((dataDirectory + table->pName).c_str());
}

String DocumentTestFrame::nextNumber(int counter, int, int startIfBlank) {
  // Without a table behind the odometer there is no counter to draw from, and the number stays
  // blank.
  if (!odometer.body() || odometer.body()->tables.empty()) return String();
  return odometer.nextCounter(counter, startIfBlank);
}

void DocumentTestFrame::showView(int panel, int item) { viewsShown.emplace_back(panel, item); }

void DocumentTestFrame::lookUp(Event& e) {
  ++lookUps;
  if (onLookUp) onLookUp(e);
}

int DocumentTestFrame::reindexAll() {
  // Counted before the work, so a failed run shows in reindexRuns while the settings keep their
  // old date.
  ++reindexRuns;
  if (!tableindexing::indexTableGroups(1)) return 0;
  Date today;
  today.today();
  setup.setLong(today.dayNumber, SetupLayout::kLastIndex);
  return 1;
}

int DocumentTestFrame::checkSupervisorPassword(const String& stored, int force) {
  return services ? services->guard.checkSupervisorPassword(stored, force) : 0;
}

void DocumentTestFrame::supervisorLogOff() {
  if (services) services->guard.setSupervisorAccepted(0);
}

int DocumentTestFrame::requireDoctorLogon() {
  if (!services) return 0;
  services->logOn.doctorRecord = doctor;
  return services->logOn.requireDoctorLogon();
}

void DocumentTestFrame::purgeReportDump() { reportdump::purge(reportDump); }

int DocumentTestFrame::writeReportDump(Record& row) { return reportdump::append(reportDump, row); }

ReportQueue& DocumentTestFrame::reportQueue() { return reports ? *reports : DocumentFrame::reportQueue(); }

Record DocumentTestFrame::eligibilityRequest(Record& record, int patientKeyField) {
  return onEligibilityRequest ? onEligibilityRequest(record, patientKeyField)
                              : DocumentFrame::eligibilityRequest(record, patientKeyField);
}

// Asks nobody: the call is counted and the preset answer returned, which is 1 unless the test
// changes it.
int DocumentTestFrame::requireSupervisor() {
  ++supervisorAsked;
  return supervisorAnswer;
}

}  // namespace kvo::test
