/*
 * Makes sure a saved claim's row is really in the table, and writes it again when it is not.
 * logClaimChange queues a copy with a due tick, then hooks checkNext into the main frame's idle
 * pass and starts a timer that wakes that pass. Once the oldest entry is due, checkNext removes it
 * and verifyClaimWrite seeks its key. A missing claim is written and queued a second time; a
 * second miss leads to an alert and a log line, with no further write.
 */
#include "app/claims/ClaimLog.h"

#include <direct.h>

#include "app/claims/ClaimLayout.h"
#include "app/claims/ClaimTexts.h"
#include "framework/core/Clock.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/core/Window.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"
#include "schema/Columns.h"

namespace {

namespace cc = col::claim;

constexpr const char* kLogFolder = "LOG";
constexpr const char* kLogFile = "CLAIMLOG.TXT";
constexpr const char* kLineEnd = "\r\n";
// While entries wait for their second, the idle passes rest and this tick
// wakes them.
constexpr int kDueTickMs = 250;

Window* applic() {
  Window** w = Qel::pApplic();
  return w ? *w : nullptr;
}

// The signed difference keeps the test right when the tick count wraps at 32 bits. An entry queued
// at 0xFFFFFF00 is due at 0x000002E8; at tick 0xFFFFFFF0 the difference is negative, so it still
// waits. This holds while the two ticks lie less than 2^31 ms apart.
bool isDue(DWORD due) { return static_cast<std::int32_t>(Clock::tickCount() - due) >= 0; }

// The record field of every CLAIM column in the claim layout: the key, the
// patient and the doctor in their own fields, the others at column + 27.
int fieldOfColumn(int column) {
  switch (column) {
    case cc::kClaimkey:
      return claimrec::kClaimKey;
    case cc::kDoctor:
      return claimrec::kDoctor;
    case cc::kPatkey:
      return claimrec::kClaimPatient;
    default:
      return column + 27;
  }
}

// The columns the claim document never writes (the batch's and the
// remittance's links): a rewrite takes them from the row as it was saved.
constexpr int kTableOnlyColumns[] = {cc::kBatchref, cc::kRaref, cc::kRafile};

long typeOfColumn(int column) {
  // A column not listed here is linked as text, so a new date, logical or numeric column needs its
  // own case.
  switch (column) {
    case cc::kClaimdate:
    case cc::kAdmitdate:
    case cc::kRadate:
    case cc::kEntrydate:
    case cc::kEditdate:
    case cc::kEdtdate:
      return Link::linkDate;
    case cc::kStandard:
    case cc::kReferred:
    case cc::kInhosp:
    case cc::kManreview:
    case cc::kFlag24:
    case cc::kFlag34:
    case cc::kEdterror:
      return Link::linkLogical;
    case cc::kPayprog:
    case cc::kEdittime:
      return Link::linkNumeric;
    default:
      return Link::linkCharacter;
  }
}

}  // namespace

ClaimLog::ClaimLog() {
  dueTimer.callBack = CallBack(&ClaimLog::onDueTick, this, evDefault);
  alertTimer.callBack = CallBack(&ClaimLog::onAlertTick, this, evDefault);
}

ClaimLog::~ClaimLog() {
  dueTimer.kill();
  alertTimer.kill();
  disarmIdle();
}

// Every CLAIM column is in the check's view, so a rewritten claim keeps its
// batch and remittance links too.
void ClaimLog::openCheckView() {
  if (isViewOpen) return;
  Window* frame = applic();
  // Without a frame there is no table path; isViewOpen stays 0 and the next call tries again.
  if (!frame) return;
  List links(1);
  // The loop relies on the CLAIM columns being numbered without gaps from kClaimkey to kEdtdate.
  for (int column = cc::kClaimkey; column <= cc::kEdtdate; ++column) {
    const long autoKey = column == cc::kClaimkey ? static_cast<long>(Link::linkAutoKey) : 0;
    const long flags = typeOfColumn(column) | autoKey;
    links.insert(new Link(fieldOfColumn(column), flags, column, 0, 0));
  }
  claimVue.setLinks(links);
  List paths(1);
  paths.insert(new String(frame->tablePath(tbl::kClaim, 0)));
  claimVue.setDataBases(paths);
  claimVue.body()->indexNumber = tag::claim::kClaimkey;
  isViewOpen = 1;
}

// The queued copy is the claim as its document saved it, with the columns
// the document does not hold from the saved row.
void ClaimLog::logClaimChange(Record& claim, int kind) {
  openCheckView();
  Record copy = claim;
  if (kind == kRewrite && isViewOpen) {
    String key = claim.getString(claimrec::kClaimKey);
    int found = 0;
    Record stored = claimVue.seek(key, found);
    // The key is compared as well, so links are taken only from a row that holds exactly this
    // claim's key.
    if (found && stored.getString(claimrec::kClaimKey) == key) {
      for (const int column : kTableOnlyColumns) {
        const int field = fieldOfColumn(column);
        // A link the claim already carries wins; only an empty field is filled from the stored
        // row.
        if (!copy.getString(field).length()) copy.setString(stored.getString(field), field);
      }
    }
  }
  // Every entry gets the same delay, so the queue stays in due order and looking at its front is
  // enough.
  entries.push_back({kind, copy, Clock::tickCount() + kDueMs});
  armIdle();
}

void ClaimLog::armIdle() {
  // The pointer doubles as the armed flag: a second claim queued while the first waits adds no
  // second callback.
  if (!idleCallBack) {
    if (Window* frame = applic()) idleCallBack = frame->insertCallBack(CallBack(&ClaimLog::checkNext, this, evIdle));
  }
  Qel::onIdle = 1;
  if (!dueTimer.active) dueTimer.start(kDueTickMs);
}

void ClaimLog::disarmIdle() {
  // The frame was handed this callback, so it is blanked rather than deleted here; no pointer to
  // this object remains in it after the destructor has run.
  if (idleCallBack) {
    idleCallBack->pObject = nullptr;
    idleCallBack->memberFunction = nullptr;
    idleCallBack = nullptr;
  }
  dueTimer.kill();
}

void ClaimLog::onDueTick(Event&) {
  if (entries.empty()) {
    dueTimer.kill();
    return;
  }
  // The tick checks no claim itself; it lets the idle pass run, and checkNext does the work there.
  if (isDue(entries.front().due)) Qel::onIdle = 1;
}

void ClaimLog::checkNext(Event& e) {
  if (entries.empty()) {
    disarmIdle();
    e.handled = 0;
    return;
  }
  if (!isDue(entries.front().due)) {
    e.handled = 0;
    return;
  }
  // The entry is copied because pop_front destroys it, and verifyClaimWrite may append a new entry
  // for the same claim.
  Entry entry = entries.front();
  entries.pop_front();
  verifyClaimWrite(entry.kind, entry.record);
  // Tested after the check, so a claim queued again by its rewrite keeps the idle callback armed.
  if (entries.empty()) {
    disarmIdle();
    e.handled = 0;
  }
}

void ClaimLog::verifyClaimWrite(int kind, Record& claim) {
  openCheckView();
  if (!isViewOpen) return;
  String key = claim.getString(claimrec::kClaimKey);
  if (isClaimStored(key)) return;
  const String line = logLine(kind, claim);
  // The kind limits the repair to one rewrite: kRewrite writes the claim and queues it as kDelete,
  // and a kDelete entry that is missing is only reported. Nothing is deleted for that kind.
  if (kind == kRewrite) {
    startAlert(claimtext::kPhantomWarning);
    Record copy = claim;
    copy.setString(String(), claimrec::kClaimKey);
    claimVue.write(copy, key);
    logClaimChange(copy, kDelete);
  } else {
    startAlert(claimtext::kPhantomError);
  }
  appendClaimLogBoth(line);
}

// A live row under the key, past rows marked deleted that keep it.
int ClaimLog::isClaimStored(const String& key) {
  DataBase* table = claimVue.pDataBaseAt(0, 1);
  if (!table) return 0;
  String sought(key);
  return table->seekLive(sought);
}

void ClaimLog::startAlert(int captionId) {
  Window* frame = applic();
  if (!frame) return;
  // A second alert during the first must not save the warning text as the caption to restore. It
  // does restart the period: one raised 15 seconds in makes the beeps last until 35 seconds.
  if (!isAlerting) savedCaption = frame->getWindowText();
  frame->setWindowText(String(captionId, 1).pText());
  isAlerting = 1;
  alertStart = Clock::tickCount();
  MessageBeep(0);
  alertTimer.start(kBeepMs);
}

void ClaimLog::onAlertTick(Event&) {
  if (Clock::tickCount() - alertStart < kAlertMs) {
    MessageBeep(0);
    return;
  }
  alertTimer.kill();
  isAlerting = 0;
  if (Window* frame = applic()) frame->setWindowText(savedCaption.pText());
}

String ClaimLog::logLine(int kind, Record& claim) {
  Date today;
  today.today();
  Time now;
  now.dosTime(0);
  String line(kind == kRewrite ? claimtext::kRewriteLabel : claimtext::kKeptLabel, 1);
  line += today.string();
  line += String(" ");
  line += now.string();
  line += String(" ");
  line += claim.getString(claimrec::kClaimKey);
  line += String(" ");
  line += claim.getString(claimrec::kClaimNo);
  line += String(kLineEnd);
  return line;
}

void ClaimLog::appendClaimLogBoth(const String& text) {
  // A copy, so the default folders are worked out for each line and never stored in directories.
  std::vector<String> folders = directories;
  if (folders.empty()) {
    if (Qel::pStringData) folders.push_back(*Qel::pStringData);
    folders.push_back(String::getCwd());
  }
  for (const String& folder : folders) appendClaimLog(folder, text);
}

int ClaimLog::appendClaimLog(const String& directory, const String& text) {
  String folder(directory);
  // "C:\DATA" and "C:\DATA\" both give C:\DATA\LOG; an empty directory gives the relative path
  // LOG.
  if (folder.length() && folder.pText()[folder.length() - 1] != '\\') folder += String("\\");
  folder += String(kLogFolder);
  // The result is ignored because the call also fails when the folder already exists.
  _mkdir(folder.pText());
  const String path = folder + String("\\") + String(kLogFile);
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    // Share mode 0 keeps other programs out while the line is written. A held file costs up to 50
    // waits of 20 ms, about one second during which the calling thread is blocked.
    HANDLE file = CreateFileA(path.pText(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      Sleep(kOpenWaitMs);
      continue;
    }
    // OPEN_ALWAYS starts at offset 0, where writing would overwrite the earlier lines.
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.pText(), static_cast<DWORD>(text.length()), &written, nullptr);
    CloseHandle(file);
    // A failed or short write also returns 0 and is not tried again.
    return ok && written == static_cast<DWORD>(text.length()) ? 1 : 0;
  }
  return 0;
}

void noteClaimChange(Record& claim) {
  // Must stay equal to ClaimLog::kRewrite, or the queued claim would be reported without being
  // repaired.
  constexpr int kRewrite = 0;
  if (!frame::pClaimLog || Qel::noClaimFix) return;
  frame::pClaimLog->logClaimChange(claim, kRewrite);
}
