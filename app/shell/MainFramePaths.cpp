/*
 * Turns the program's command line into global switches and paths, then brings the main frame's
 * tables up from them. The order in parseCommandLine matters: the parsed switches go to the Qel
 * globals, the paths go to the frame and its helpers, the database engine starts, and only then
 * are the settings and the report table opened. An engine that refuses to start ends the sequence
 * early. The note about an unencrypted server is written to the log in the data directory, so the
 * paths have to be in place before it.
 */
#include <string>
#include <vector>

#include "app/documents/DatedLog.h"
#include "app/documents/FormWindow.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "app/shell/rules/CommandLine.h"
#include "framework/core/Qel.h"
#include "framework/data/CodeBase.h"
#include "framework/data/DataBase.h"
#include "framework/data/ServerReconnect.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"

namespace {

std::vector<std::string> programArguments() {
  std::vector<std::string> arguments;
  // Index 0, by convention the program's own name, is skipped. A null entry becomes an empty
  // string, because a std::string must not be built from a null pointer; the arguments after it
  // keep their positions.
  for (int i = 1; i < Qel::argc(); ++i) arguments.emplace_back(Qel::argv()[i] ? Qel::argv()[i] : "");
  return arguments;
}

// The targets are global pointers; text for a null one is dropped.
void setText(String* target, const std::string& text) {
  if (target) *target = String(text.c_str());
}

void showServerStatus(const String& text) {
  // The frame is looked up at each call, so a status text that arrives while there is no frame is
  // dropped. The 1 repaints the status bar at once.
  if (MainFrame* frame = MainFrame::instance()) frame->showStatusText(text, 1);
}

}  // namespace

// A server on another machine reached without encryption: said in the
// status bar and in the data directory's log at every start.
void MainFrame::noteUnencryptedServer() {
  const String note = CodeBase::securityNote();
  if (note.length() == 0) return;
  showStatusText(note, 1);
  datedlog::write(dataDirectory, note);
}

namespace {

// The flags are narrowed to 16 bits and overwritten on every call. The optional values at the end
// replace their global only when the parser delivered one, so an absent value leaves the global as
// it was.
void applySwitches(const kvo::shell::CommandLineSettings& s) {
  Qel::loaderFailure = static_cast<std::int16_t>(s.loaderFailure);
  Qel::cbVersion = s.cbVersion;
  Qel::preOpen = static_cast<std::int16_t>(s.preOpen);
  Qel::isAL = static_cast<std::int16_t>(s.isAL);
  Qel::isNT = static_cast<std::int16_t>(s.isNT);
  Qel::isNT4 = static_cast<std::int16_t>(s.isNT4);
  Qel::isWin95 = static_cast<std::int16_t>(s.isWin95);
  Qel::isWin95Edit = static_cast<std::int16_t>(s.isWin95Edit);
  Qel::isLoggingDataBase = static_cast<std::int16_t>(s.isLoggingDataBase);
  Qel::isLoggingDataBaseAll = static_cast<std::int16_t>(s.isLoggingDataBaseAll);
  Qel::isOdbc = static_cast<std::int16_t>(s.isOdbc);
  Qel::dupChart = static_cast<std::int16_t>(s.dupChart);
  Qel::wordExport = static_cast<std::int16_t>(s.wordExport);
  Qel::logDataBase = static_cast<std::int16_t>(s.logDataBase);
  Qel::patientInfo = static_cast<std::int16_t>(s.patientInfo);
  Qel::noIndexAll = static_cast<std::int16_t>(s.noIndexAll);
  Qel::noIndexProcess = static_cast<std::int16_t>(s.noIndexProcess);
  Qel::noCheckDiskSpace = static_cast<std::int16_t>(s.noCheckDiskSpace);
  Qel::noPatientSoundEx = static_cast<std::int16_t>(s.noPatientSoundEx);
  Qel::memoCompress = static_cast<std::int16_t>(s.memoCompress);
  Qel::noLogFix = static_cast<std::int16_t>(s.noLogFix);
  Qel::noClaimFix = static_cast<std::int16_t>(s.noClaimFix);
  Qel::noAutoReStatus = static_cast<std::int16_t>(s.noAutoReStatus);
  if (s.processId) setText(Qel::pProcessId, *s.processId);
  if (s.serverId) setText(Qel::pServerId, *s.serverId);
  if (s.siteNo) setText(Qel::pSiteNo, *s.siteNo);
  if (s.rasSpeed) Qel::rasSpeed = *s.rasSpeed;
}

}  // namespace

void MainFrame::parseCommandLine() {
  const kvo::shell::CommandLineSettings s =
      kvo::shell::parseCommandLine(programArguments(), std::string(String::getCwd().pText()));
  applySwitches(s);
  dataPath = String(s.dataPath.c_str());
  dataDirectory = String(s.dataDirectory.c_str());
  dataSourcePath = String(s.dataSourcePath.c_str());
  waveFolder = String(s.waveFolder.c_str());
  setText(Qel::pStringDataPath, s.stringDataPath);
  setText(Qel::pStringData, s.stringData);
  if (s.stringDataSource) setText(Qel::pStringDataSource, *s.stringDataSource);
  if (s.stringDataFileType) setText(Qel::pStringDataFileType, *s.stringDataFileType);

  // The helpers read the paths from members of their own, so these are filled before the engine
  // starts and before the first table is opened.
  tables.dataDirectory = dataDirectory;
  tables.dataSourcePath = dataSourcePath;
  startup.dataDirectory = dataDirectory;
  memoSigner.dataPath = dataPath;
  memoSigner.dataDirectory = dataDirectory;

  // Registered before the engine starts, so that a status text raised during the start already has
  // a receiver.
  ServerReconnect::setStatusShower(showServerStatus);
  DataBase::initialize();
  // The engine refused the start and said why: no table is opened, and the
  // first idle call closes the program.
  if (Qel::cbOpenFailure) return;
  noteUnencryptedServer();
  counters.open();
  settings.loadSetup();
  takeObecFlags();
  settings.openDoctorVue();
  settings.openTransmitFlagVue();
  settings.openDefaultVue();
  // The guard reads the supervisor password from the setup record and takes an empty one as
  // accepted, so this call has to come after loadSetup.
  guard.settingsLoaded();
  reports.open(tablePath(tbl::kReport, 0));
  // The result is null when no preview could be opened. The function holds the frame's pointer and
  // must not be called once the frame is gone.
  reports.openPreview = [this]() -> Window* {
    FormWindow* preview = openers.openScreenPreview();
    return preview ? preview->pDialog() : nullptr;
  };
}
