/*
 * Runs an upgrade as a state machine driven by idle events: start sets the first state, and each
 * upgradeStep performs one step that picks the next. For each received table the path is find,
 * take over, compare, then either discard the received files or copy, reindex and swap; report
 * templates follow once no table is left. The steps hand over through shared members, chiefly
 * state, tableName, workName, the two views and liveRecord. Boxes open from timer ticks, with the
 * idle callback withdrawn first. finishUpgrade is the common exit of success, refusal and failure,
 * and puts the shared settings back.
 */
#include "app/admin/DatabaseUpgrade.h"

#include <windows.h>

#include "app/admin/AdminText.h"
#include "app/admin/TableSwap.h"
#include "app/admin/rules/UpgradeMerge.h"
#include "app/comms/rules/RasCommands.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/FolderFiles.h"
#include "app/documents/SetupLayout.h"
#include "app/documents/StringIds.h"
#include "app/ministry/MinistryText.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Event.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/services/IdleHook.h"
#include "framework/ui/Box.h"
#include "framework/ui/Message.h"
#include "framework/ui/Recess.h"

namespace {

constexpr const char* kDbf = ".DBF";
constexpr const char* kCdx = ".CDX";
constexpr const char* kFpt = ".FPT";
constexpr long kText = Link::linkCharacter;
constexpr long kNumber = Link::linkNumeric;
// runFeeCodePass uses these numbers both as record field and as table column, so a field's number
// in the row equals its column in the table.
constexpr int kFeeChangeColumn = 45;
constexpr int kFeeCodeColumn = 1;
constexpr int kFeeCodeIndex = 1;

String loaded(int id) { return String(id, 1); }

String number(long n) { return String(std::to_string(n).c_str()); }

std::string chars(const String& s) { return s.pText() ? s.pText() : ""; }

// A folder of that name counts as absent, because callers go on to copy, replace or delete a file.
bool exists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The first file the folder holds under the pattern; empty when none.
std::string firstFile(const std::string& folder, const char* pattern) {
  const std::vector<std::string> names = filesMatching(folder + pattern);
  return names.empty() ? std::string() : names.front();
}

// The DOS date and time of the file's last write; false without the file.
bool dosStamp(const std::string& path, unsigned short& date, unsigned short& time) {
  // The outputs are written only after both conversions succeed, so on failure the caller's values
  // stay as they were.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  FILETIME local;
  WORD d = 0;
  WORD t = 0;
  if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &d, &t)) return false;
  date = d;
  time = t;
  return true;
}

void addLink(List& links, int field, long flags, int column) { links.insert(new Link(field, flags, column, 0, 0)); }

// Only trailing spaces go; leading ones still count when two values are compared.
std::string trimmedRight(const String& s) {
  std::string t = chars(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

DatabaseUpgrade::DatabaseUpgrade() { timer.callBack = CallBack(&DatabaseUpgrade::confirmUpgrade, this, evDefault); }

// The timer and the idle hook both hold callbacks into this object, so they have to be stopped
// before its memory goes.
DatabaseUpgrade::~DatabaseUpgrade() {
  timer.kill();
  withdrawIdle();
  if (notice) notice->close();
}

void DatabaseUpgrade::start(const String& dataDirectory) {
  if (state != kIdle) {
    // The idle step is withdrawn so that the run stands still under the message; reportRunning
    // arms it again and the run resumes in the state it had.
    withdrawIdle();
    deferTo(&DatabaseUpgrade::reportRunning);
    return;
  }
  dropViews();
  dataFolder = dataDirectory;
  changeFolder = dataDirectory + String("CHG\\DATA\\");
  // Leftovers of an earlier run are dealt with before the first step, interrupted swaps first and
  // working copies second. Both need dataFolder, so it is set above.
  tableswap::restoreInterrupted(chars(dataFolder));
  tableswap::deleteWorkingCopies(chars(dataFolder));
  state = kFindTable;
  asked = 0;
  loggingSaved = 0;
  registerIdle();
}

void DatabaseUpgrade::upgradeStep(Event& e) {
  runStep();
  // The event is claimed only while the run has more idle work. A step that withdrew the callback,
  // to ask something or to finish, leaves the event's own value alone.
  e.handled = state != kIdle && idleCallBack ? 1 : e.handled;
}

void DatabaseUpgrade::runStep() {
  switch (state) {
    case kFindTable: findTable(); break;
    case kTakeOver: takeOverTable(); break;
    case kCompare: compareStructures(); break;
    case kCopy: copyTableRecords(); break;
    case kReindex: reindexUpgraded(); break;
    case kRemoveChange: removeChangeFiles(); break;
    case kReports:
      // Table copying is over here, so logging comes back before the reports. If upgradeReports
      // then has to ask, confirmUpgrade switches logging off again and returns to this state,
      // where this call restores it a second time.
      restoreLogging();
      upgradeReports();
      break;
    case kFinish: finishUpgrade(); break;
    default: break;
  }
}

// Withdrawing first keeps at most one callback armed, however often this is called.
void DatabaseUpgrade::registerIdle() {
  withdrawIdle();
  idleCallBack = IdleHook::arm(CallBack(&DatabaseUpgrade::upgradeStep, this, evIdle));
  Qel::onIdle = 1;
}

void DatabaseUpgrade::withdrawIdle() {
  if (!idleCallBack) return;
  IdleHook::disarm(idleCallBack);
  idleCallBack = nullptr;
}

// The one timer carries whichever step was deferred last: a new call replaces the callback of the
// one before. The step kills the timer itself when it runs.
void DatabaseUpgrade::deferTo(void (DatabaseUpgrade::*step)(Event&)) {
  timer.callBack = CallBack(step, this, evDefault);
  timer.start(1);
}

// A question of the upgrade comes on its own: while another box or modal
// window is up, the deferred step is tried again a little later.
int DatabaseUpgrade::waitsForOtherBoxes() {
  if (!Message::isBoxUp()) return 0;
  // The timer keeps its callback, so the same deferred step runs again after kBoxWaitMs; the
  // caller must return at once when this gives 1.
  timer.start(kBoxWaitMs);
  return 1;
}

std::string DatabaseUpgrade::path(const String& folder, const String& name, const char* ext) const {
  return chars(folder) + chars(name) + ext;
}

String DatabaseUpgrade::viewPath(const String& name) const {
  return Qel::cbVersion == 1 ? name : dataFolder + name;
}

// The folder is searched afresh for every table, so the run moves on because removeChangeFiles
// deletes the table just handled. For FEECODE.DBF, tableName becomes FEECODE and workName ~EECODE,
// which keeps the working copy beside the live table under a name of the same length.
void DatabaseUpgrade::findTable() {
  const std::string name = firstFile(chars(changeFolder), "*.DBF");
  if (name.empty()) {
    state = kReports;
    return;
  }
  fileName = String(name.c_str());
  tableName = String(name.substr(0, name.find('.')).c_str());
  std::string work = chars(tableName);
  if (!work.empty()) work[0] = '~';
  workName = String(work.c_str());
  state = kTakeOver;
}

// Every received file of the table copied under the name; 0 at the first
// copy that failed, and the received files are then never removed.
int DatabaseUpgrade::copyChangeFiles(const String& toName) {
  for (const char* ext : {kDbf, kCdx, kFpt}) {
    const std::string from = path(changeFolder, tableName, ext);
    // A table need not have all three files; one without memo fields, say, has no .FPT, and that
    // is no failure.
    if (!exists(from)) continue;
    if (!CopyFileA(from.c_str(), path(dataFolder, toName, ext).c_str(), FALSE)) return 0;
  }
  return 1;
}

// A table that needs the user's consent passes here twice, since confirmUpgrade resumes in this
// state. The live table still exists then, so the second pass goes straight on to the comparison.
void DatabaseUpgrade::takeOverTable() {
  if (exists(path(dataFolder, tableName, kDbf))) {
    state = kCompare;
    return;
  }
  if (!copyChangeFiles(tableName)) {
    // The table did not exist: what was copied of it goes again.
    for (const char* ext : {kDbf, kCdx, kFpt}) DeleteFileA(path(dataFolder, tableName, ext).c_str());
    failUpgrade(tableName + loaded(text::admin::kUpgradeNotCopied));
    return;
  }
  state = kRemoveChange;
}

void DatabaseUpgrade::removeChangeFiles() {
  // The views may still hold the table's files open from the comparison, and Windows refuses to
  // delete a file opened without delete sharing.
  dropViews();
  for (const char* ext : {kDbf, kCdx, kFpt}) DeleteFileA(path(changeFolder, tableName, ext).c_str());
  state = kFindTable;
}

void DatabaseUpgrade::dropViews() {
  newView.reset();
  liveView.reset();
}

// The views on the working copy and the live table: with the key alone while
// the structures are compared, afterwards with every field of the new
// structure tied to the live field of its name.
int DatabaseUpgrade::openViews(int withFieldLinks) {
  dropViews();
  List newLinks(1);
  List liveLinks(1);
  if (!withFieldLinks) {
    addLink(newLinks, 0, kText, 0);
    addLink(liveLinks, 0, kText, 0);
  }
  for (int i = 0; withFieldLinks && i < fieldCount; ++i) {
    const long kind = fieldIsText.getLong(i) ? kText : kNumber;
    // Field 0 is the record key in both views, and in the new table it is also the automatic key.
    addLink(newLinks, i, kind | (i == 0 ? static_cast<long>(Link::linkAutoKey) : 0L), i);
    const int j = liveFieldOf[static_cast<std::size_t>(i)];
    // The live column is linked under the new structure's field number, so liveRecord and the new
    // table's records line up field by field. If new field 5 has the name of live column 3, live
    // column 3 is read into record field 5. A field with no live counterpart gets no link.
    if (j >= 0) addLink(liveLinks, i, liveFieldIsText[static_cast<std::size_t>(i)] ? kText : kNumber, j);
  }
  auto open = [](Vue& view, List& links, const String& tablePath) {
    List paths(1);
    paths.insert(new String(tablePath));
    view.setLinks(links);
    view.setDataBases(paths);
    // Index 0 is the one copyTableRecords relies on, for seeking the new table by key and for
    // stepping through the live one.
    view.body()->indexNumber = 0;
  };
  newView = std::make_unique<Vue>();
  liveView = std::make_unique<Vue>();
  open(*newView, newLinks, viewPath(workName));
  open(*liveView, liveLinks, viewPath(tableName));
  return newView->pDataBaseAt(0, 1) && liveView->pDataBaseAt(0, 1);
}

// Reads the new structure field by field and ties each to the live field of
// its name. A live field the new structure lacks plays no part; a field
// that moved, changed kind or, for text, changed length makes the
// structures differ.
int DatabaseUpgrade::structuresDiffer() {
  int differ = 0;
  fieldIsText = Record();
  liveFieldOf.clear();
  liveFieldIsText.clear();
  int i = 0;
  // The new structure's field count isn't known beforehand; the first empty name ends the loop,
  // and i is then the count.
  for (;; ++i) {
    const String name = newView->getFieldName(i, 0);
    if (!name.length()) break;
    const int isText = newView->isFieldString(i, 0) ? 1 : 0;
    const int length = isText ? newView->getLength(i, 0) : 0;
    fieldIsText.setLong(isText, i);
    const int j = liveView->getFieldNum(name.pText(), 0);
    liveFieldOf.push_back(j);
    const int liveIsText = j >= 0 && liveView->isFieldString(j, 0) ? 1 : 0;
    liveFieldIsText.push_back(static_cast<char>(liveIsText));
    // This covers a moved field and a missing one alike. A name at new position 3 and live
    // position 4 differs, and so does one with no live field, where j is -1. Extra live fields
    // after the last new one go unnoticed, as only the new structure is walked.
    if (j != i) {
      differ = 1;
      continue;
    }
    // Lengths count for text only; a numeric field gives 0 on both sides, so a changed numeric
    // width alone is no difference.
    const int liveLength = liveIsText ? liveView->getLength(j, 0) : 0;
    if (liveIsText != isText || liveLength != length) differ = 1;
  }
  fieldCount = i;
  return differ;
}

void DatabaseUpgrade::compareStructures() {
  // On the second pass for a table the views from the first are still open on the working copy,
  // and must go before it is overwritten.
  dropViews();
  if (!copyChangeFiles(workName)) {
    failUpgrade(tableName + loaded(text::admin::kUpgradeNotCopied));
    return;
  }
  if (!openViews(0)) {
    failUpgrade(tableName + loaded(text::admin::kUpgradeNotSwapped));
    return;
  }
  const int indexesDiffer = newView->getIndexCnt(0) != liveView->getIndexCnt(0);
  const int differ = structuresDiffer();
  // structuresDiffer has just filled the field ties and fieldCount that the full links are built
  // from, so the views can be reopened only now.
  openViews(1);
  // With equal index counts, an equal structure and no rows in the new table there is nothing to
  // bring in; the received files are dropped and the live table is left untouched.
  if (!indexesDiffer && !differ && newView->goBeg().isBlank()) {
    state = kRemoveChange;
    return;
  }
  if (!asked) {
    asked = 1;
    // Resuming at kTakeOver repeats the comparison with fresh views and a fresh working copy.
    // asked is now 1, so that pass goes on to the copying, and later tables in the same run aren't
    // asked about.
    resumeState = kTakeOver;
    withdrawIdle();
    deferTo(&DatabaseUpgrade::confirmUpgrade);
    return;
  }
  liveRecord = liveView->goBeg();
  counter = 0;
  // The stamp taken here is what editCheck compares with for the rest of this table, to notice
  // edits made while its rows are being copied.
  dosStamp(path(dataFolder, tableName, kDbf), liveDate, liveTime);
  // An empty live table has no rows to merge, so the working copy, already holding the new rows,
  // goes straight to indexing.
  state = liveRecord.isBlank() ? kReindex : kCopy;
}

void DatabaseUpgrade::confirmUpgrade(Event&) {
  timer.kill();
  if (waitsForOtherBoxes()) return;
  MessageBeep(0);
  Record none;
  const int answer = Message::make(loaded(text::admin::kUpgradeFound).pText(), loaded(str::kUpgradeTitle).pText(),
                                   Message::kYes | Message::kNo, Message::kQuestion, 1, none);
  // Refusing ends the whole run and not just this table. The received files stay in place, so a
  // later start finds them again.
  if (answer != Message::kAnswerYes || !askIndexing()) {
    finishUpgrade();
    return;
  }
  // The current logging flags must be saved before they are cleared; loggingSaved tells
  // restoreLogging that there is something to put back.
  savedLogging = Qel::isLoggingDataBase;
  savedLoggingAll = Qel::isLoggingDataBaseAll;
  loggingSaved = 1;
  Qel::isLoggingDataBase = 0;
  Qel::isLoggingDataBaseAll = 0;
  state = resumeState;
  registerIdle();
  if (!notice) notice = Message::make(Message::kOk, Message::kStop, loaded(text::admin::kUpgradeNotice).pText(), "");
}

// Unless indexing is switched off, a practice not indexed today is offered
// the full indexing first; a No or a refused password ends the run.
int DatabaseUpgrade::askIndexing() {
  if (Qel::noIndexProcess) return 1;
  DocumentFrame& frame = DocumentFrame::get();
  Date today;
  today.today();
  if (frame.setupRecord().getLong(SetupLayout::kLastIndex) >= today.dayNumber) return 1;
  Record none;
  const int yesNo = Message::kYes | Message::kNo;
  // The conditions are evaluated left to right and stop at the first that fails, so the password
  // is asked only after a Yes, and indexing starts only after the second Yes.
  return Message::make(str::kWeeklyIndexing, ministrytext::kIndexingRequired, yesNo, Message::kQuestion, 1, none) ==
             Message::kAnswerYes &&
         frame.requireSupervisor() &&
         Message::make(str::kLengthyIndexing, str::kIndexing, yesNo, Message::kQuestion, 1, none) ==
             Message::kAnswerYes &&
         frame.reindexAll();
}

// Handles one live record per call, so the program stays responsive between records. The key
// decides the way: a key the new table already has is merged field by field, any other is added.
void DatabaseUpgrade::copyTableRecords() {
  ++counter;
  showProgress(tableName + loaded(text::admin::kUpgradeCopying) + number(counter));
  String key = liveRecord.getString(0);
  Qel::doFlush = 0;
  int found = 0;
  Record incoming = newView->seek(key, found);
  const std::string table = chars(tableName);
  if (found) {
    for (int i = 0; i < fieldCount; ++i) {
      const int isText = fieldIsText.getLong(i) ? 1 : 0;
      const std::string liveText = isText ? trimmedRight(liveRecord.getString(i)) : std::string();
      const std::string newText = isText ? trimmedRight(incoming.getString(i)) : std::string();
      const upgrademerge::Value live{liveText, isText ? 0 : liveRecord.getLong(i)};
      const upgrademerge::Value fresh{newText, isText ? 0 : incoming.getLong(i)};
      // The comparison uses text without trailing spaces, but what is stored below is the field's
      // text as read.
      if (!upgrademerge::takesNew(table, i, isText, live, fresh)) continue;
      if (isText) {
        liveRecord.setString(incoming.getString(i), i);
      } else {
        liveRecord.setLong(incoming.getLong(i), i);
      }
    }
    String none;
    newView->write(liveRecord, none);
  } else {
    // The key field is emptied and the key passed separately, so the row is added under the live
    // record's own key. It is put back afterwards because liveRecord also serves as the position
    // goOffSet steps from.
    liveRecord.setString(String(), 0);
    newView->write(liveRecord, key);
    liveRecord.setString(key, 0);
  }
  Qel::doFlush = 1;
  int moved = 1;
  liveRecord = liveView->goOffSet(liveRecord, moved, 0);
  // Either sign ends the table: no step was made, or the step led to a blank record.
  if (moved == 0 || liveRecord.isBlank()) {
    if (tableName == String("FEECODE")) runFeeCodePass();
    state = kReindex;
  }
  // This comes last on purpose: if the live table was edited, failUpgrade sets the state to idle,
  // and that must not be overwritten by the kReindex set above.
  editCheck();
}

// The rebuilt fee table walked in code order: rows marked for deletion go,
// and so does a row that repeats the code before it under a key above
// "2000000000".
void DatabaseUpgrade::runFeeCodePass() {
  Vue walk;
  List links(1);
  addLink(links, 0, kText, 0);
  addLink(links, kFeeCodeColumn, kText, kFeeCodeColumn);
  addLink(links, kFeeChangeColumn, kText, kFeeChangeColumn);
  List paths(1);
  paths.insert(new String(viewPath(workName)));
  walk.setLinks(links);
  walk.setDataBases(paths);
  walk.body()->indexNumber = kFeeCodeIndex;
  std::string previous;
  bool hasPrevious = false;
  for (Record row = walk.goBeg(); !row.isBlank();) {
    ++counter;
    showProgress(tableName + loaded(text::admin::kUpgradeCopying) + number(counter));
    const std::string code = trimmedRight(row.getString(kFeeCodeColumn));
    const std::string key = trimmedRight(row.getString(0));
    const std::string_view previousCode(previous);
    // The first row has no predecessor and passes a null pointer, so an empty code there isn't
    // taken for a repeat. previousCode looks into previous, which may therefore change only after
    // this call.
    const bool drop = upgrademerge::dropsFeeRow(row.getString(kFeeChangeColumn).value(), code,
                                                hasPrevious ? &previousCode : nullptr, key);
    // A dropped row still counts as the predecessor, so in a run of equal codes each row is
    // compared with the one directly before it.
    previous = code;
    hasPrevious = true;
    Record current = row;
    int moved = 1;
    // The next row is fetched before the current one is deleted, since the step starts from the
    // current row's position.
    row = walk.goOffSet(row, moved, 0);
    if (drop) walk.del(current, 0);
    if (moved == 0) break;
  }
}

// Compares the live table's stamp with the one from compareStructures. On 0 the run has already
// been ended by failUpgrade, so the caller must not set another state.
int DatabaseUpgrade::editCheck() {
  unsigned short date = 0;
  unsigned short time = 0;
  if (!dosStamp(path(dataFolder, tableName, kDbf), date, time) || date != liveDate || time != liveTime) {
    failUpgrade(tableName + loaded(text::admin::kUpgradeEdited));
    return 0;
  }
  return 1;
}

void DatabaseUpgrade::reindexUpgraded() {
  dropViews();
  showProgress(tableName + loaded(text::admin::kUpgradeIndexing));
  {
    Vue view;
    List links(1);
    addLink(links, 0, kText, 0);
    List paths(1);
    paths.insert(new String(viewPath(workName)));
    view.setLinks(links);
    view.setDataBases(paths);
    view.body()->indexNumber = 0;
    view.index(0, 0, 0);
  }
  showProgress(String());
  if (!editCheck()) return;
  // The two closeNOpen calls enclose the swap and must stay paired; the result is examined only
  // after the second, so the failure paths pass it too.
  Vue::closeNOpen(1);
  const tableswap::Result swapped = tableswap::swapIn(chars(dataFolder), chars(tableName), chars(workName));
  Vue::closeNOpen(0);
  if (swapped == tableswap::Result::kInUse) {
    failUpgrade(tableName + loaded(text::admin::kUpgradeTableOpen));
    return;
  }
  if (swapped == tableswap::Result::kNotSwapped) {
    failUpgrade(tableName + loaded(text::admin::kUpgradeNotSwapped));
    return;
  }
  state = kRemoveChange;
}

void DatabaseUpgrade::restoreLogging() {
  if (!loggingSaved) return;
  Qel::isLoggingDataBase = static_cast<std::int16_t>(savedLogging);
  Qel::isLoggingDataBaseAll = static_cast<std::int16_t>(savedLoggingAll);
  loggingSaved = 0;
}

// A received template is taken only under a plain 8.3 name; the one it
// replaces is kept in the report folder's archive.
void DatabaseUpgrade::upgradeReports() {
  const std::string reportChange = chars(dataFolder) + "CHG\\RPT\\";
  const std::string reports = chars(dataFolder) + "RPT\\";
  CreateDirectoryA(reports.c_str(), nullptr);
  counter = 0;
  // Each accepted template is moved out of the folder, so when the run returns here after the
  // question, the list holds just what is still to be done.
  for (const std::string& name : filesMatching(reportChange + "*.RPT")) {
    if (!kvo::comms::isServerFileName(name)) continue;
    if (!asked) {
      asked = 1;
      resumeState = kReports;
      withdrawIdle();
      deferTo(&DatabaseUpgrade::confirmUpgrade);
      return;
    }
    ++counter;
    showProgress(loaded(text::admin::kUpgradeReports) + number(counter));
    const std::string target = reports + name;
    if (exists(target)) {
      CreateDirectoryA((reports + "ARC").c_str(), nullptr);
      // The old template is deleted only once its archive copy succeeded. An earlier archive copy
      // of the same name is overwritten.
      if (!CopyFileA(target.c_str(), (reports + "ARC\\" + name).c_str(), FALSE) || !DeleteFileA(target.c_str())) {
        failUpgrade(String(name.c_str()) + loaded(text::admin::kUpgradeReportOpen));
        return;
      }
    }
    if (!MoveFileExA((reportChange + name).c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
      failUpgrade(String(name.c_str()) + loaded(text::admin::kUpgradeReportOpen));
      return;
    }
  }
  showProgress(String());
  state = kFinish;
}

void DatabaseUpgrade::showProgress(const String& progress) {
  if (!notice) return;
  Qel::setHourGlass(1);
  // The progress text goes into the notice's first Recess child; without a notice nothing is
  // shown.
  for (Window* child : Box::windowsOf(notice->childList())) {
    if (auto* box = dynamic_cast<Recess*>(child)) {
      box->setWindowText(progress.pText() ? progress.pText() : "");
      box->updateWindow(nullptr, 1, 0);
      return;
    }
  }
}

// The text is kept in a member because the box opens on a later timer tick, when the run has
// already been cleaned up.
void DatabaseUpgrade::failUpgrade(const String& failure) {
  failureText = failure;
  finishUpgrade();
  deferTo(&DatabaseUpgrade::reportFailure);
}

void DatabaseUpgrade::finishUpgrade() {
  withdrawIdle();
  Qel::setHourGlass(0);
  if (notice) notice->close();
  notice = nullptr;
  state = kIdle;
  asked = 0;
  restoreLogging();
  // The views go before the working copies are deleted, as they may still have them open.
  dropViews();
  tableswap::deleteWorkingCopies(chars(dataFolder));
}

void DatabaseUpgrade::reportRunning(Event&) {
  timer.kill();
  MessageBeep(0);
  Record none;
  Message::make(loaded(text::admin::kUpgradeRunning).pText(), loaded(str::kUpgradeTitle).pText(), Message::kOk,
                Message::kInformation, 1, none);
  registerIdle();
}

void DatabaseUpgrade::reportFailure(Event&) {
  timer.kill();
  MessageBeep(0);
  Record none;
  Message::make(failureText.pText(), loaded(text::admin::kUpgradeFailed).pText(), Message::kOk, Message::kStop, 1,
                none);
}
