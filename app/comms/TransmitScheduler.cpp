/*
 * Decides when the communications station transmits and leads it through the doctors one account
 * at a time. While no cycle runs, a timer tick compares the clock with the scheduled and
 * laboratory times and looks at the force flag; when one calls for a run, the mode becomes kCycle.
 * In a cycle a tick takes the next pending doctor, and the timer is stopped while the session
 * works, until its completed or failed event starts it again. When no doctor is pending,
 * endCycle() closes the cycle. The pending marks and the force flag live in database rows, the
 * rest in the object.
 */
#include "app/comms/TransmitScheduler.h"

#include <windows.h>

#include "app/comms/InboxSweep.h"
#include "app/comms/MakeRasTree.h"
#include "app/comms/RasSession.h"
#include "app/comms/RasSettings.h"
#include "app/comms/TransmitText.h"
#include "app/documents/CommandIds.h"
#include "app/documents/DatedLog.h"
#include "app/documents/FrameMessage.h"
#include "framework/core/Qel.h"
#include "framework/core/Record.h"
#include "framework/data/Vue.h"
#include "framework/ui/Message.h"

namespace {

namespace tt = transmittext;

constexpr int kProgramTitle = 1503;
constexpr const char* kNoGroup = "0000";

String text(int id) { return String(id, 1); }

// Midnight is no time at all to the clock: the second after it stands in.
Time timeAt(long seconds) { return Time(seconds == 0 ? 1 : seconds); }

// Compares times of day only; no date is involved.
int isUp(const Time& t) {
  Time now;
  now.dosTime(0);
  return kvo::comms::isTimeUp(now.seconds, t.seconds);
}

String timeText(Time t) { return t.string(); }

// A file that cannot be queried counts as size 0.
long fileSize(const String& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.pText(), GetFileExInfoStandard, &data)) return 0;
  return static_cast<long>(data.nFileSizeLow);
}

// The account is the group, or the provider for a doctor without one: group 0123 gives 0123, while
// group 0000 with provider 45678 gives 45678.
String accountOf(Record& doctor) {
  String group = doctor.getString(TransmitScheduler::kDoctorGroup);
  group.trim();
  if (group == kNoGroup) {
    String provider = doctor.getString(TransmitScheduler::kDoctorProvider);
    provider.trim();
    return provider;
  }
  return group;
}

String trimmedText(Record& doctor, int field) {
  String value = doctor.getString(field);
  return value.trim();
}

// A password the row holds but this workstation cannot open: sealed by
// another Windows user or on another workstation.
int isPasswordUnreadable(Record& doctor) {
  return trimmedText(doctor, TransmitScheduler::kDoctorPassword).length() == 0 &&
                 trimmedText(doctor, TransmitScheduler::kDoctorStoredPassword).length() != 0
             ? 1
             : 0;
}

}  // namespace

TransmitScheduler::TransmitScheduler(Vue& doctorVue, Vue& flagVue, InboxSweep& inboxSweep, RasSession*& sessionSlot)
    : doctorVue(doctorVue), flagVue(flagVue), inboxSweep(inboxSweep), rasSession(sessionSlot) {
  // The sweep asks this callback whether a cycle is under way. It captures this object, so the
  // destructor has to take it back.
  inboxSweep.isTransmitting = [this] { return rasMode == kCycle ? 1 : 0; };
}

TransmitScheduler::~TransmitScheduler() {
  scheduleTimer.kill();
  inboxSweep.isTransmitting = nullptr;
}

long TransmitScheduler::now() {
  Time t;
  t.dosTime(0);
  return t.seconds;
}

void TransmitScheduler::startTimer(int milliseconds) { scheduleTimer.start(milliseconds); }

int TransmitScheduler::initRasScheduling(FormWindow* statusBar) {
  // Only the first call sets things up; later ones return 0 and leave the session and its
  // listeners alone.
  if (initDone) return 0;
  initDone = 1;
  delete rasSession;
  rasSession = new RasSession(statusBar);
  CallBack failed(&TransmitScheduler::onRasFailed, this, evTransferFailed);
  CallBack done(&TransmitScheduler::onRasCompleted, this, evTransferDone);
  CallBack dialFailed(&TransmitScheduler::onRasDialFailed, this, evTransferDialFailed);
  rasSession->addListener(failed);
  rasSession->addListener(done);
  rasSession->addListener(dialFailed);
  rasMode = kIdle;
  // Must be set before configureRas(), which may start the timer.
  scheduleTimer.callBack = CallBack(&TransmitScheduler::onScheduleTimer, this, evDefault);
  configureRas();
  return 1;
}

int TransmitScheduler::isRasServerEnabled() { return rassettings::isServerEnabled(); }

int TransmitScheduler::isScheduleTransmit() { return rassettings::isScheduleTransmit(); }

// Brings the station to its starting state, at start-up and again after stopRas(). The menu
// commands are switched off first and come back only on a communications station whose data path
// passes the check; elsewhere the timer and the inbox sweep are stopped.
void TransmitScheduler::configureRas() {
  for (int id : {cmd::kUpgradeDownload, cmd::kUpgradeDatabase, cmd::kIndexAll}) {
    if (enableMenu) enableMenu(id, 0);
  }
  if (isRasServerEnabled() && checkRasDataPath()) {
    if (enableMenu) {
      enableMenu(cmd::kUpgradeDownload, isScheduleTransmit() ? 0 : 1);
      enableMenu(cmd::kUpgradeDatabase, 1);
      enableMenu(cmd::kIndexAll, 1);
    }
    if (makeRasDirectory) makeRasDirectory();
    isForcedTransmit = 0;
    // Idle mode and a cleared onNextTransmit make armScheduleTimer() below draw a new time instead
    // of keeping the old one.
    rasMode = kIdle;
    scheduleSlot = 0;
    isLabRun = 0;
    noLabTimes = 0;
    onNextTransmit = 0;
    onLabTime = 0;
    armScheduleTimer();
    readLabTimes();
    inboxSweep.start();
    return;
  }
  captionText = text(kProgramTitle);
  if (setCaption) setCaption(captionText);
  scheduleTimer.kill();
  inboxSweep.stop();
}

int TransmitScheduler::checkRasDataPath() {
  constexpr int kLongestPath = 12;
  const String path = dataPath ? dataPath() : String();
  if (path.length() <= kLongestPath) return 1;
  frame::message(tt::kPathTooLong, tt::kPathTooLongTitle, Message::kOk, frame::kStop, true);
  return 0;
}

int TransmitScheduler::isRasRunning(int ask) {
  if (!rassettings::readRunning()) return 0;
  if (!ask) return 1;
  // No tick may arrive while the question is open, or it would be asked again on top.
  scheduleTimer.kill();
  const int answer = frame::message(tt::kAnotherRunning, tt::kAnotherRunningTitle, Message::kYes | Message::kNo,
                                    frame::kQuestion, true);
  if (answer == Message::kAnswerYes) return 1;
  // Any answer but Yes discards the mark as left over and lets the caller go on with its run.
  setRasRunning(0);
  startTimer(kTickMilliseconds);
  return 0;
}

void TransmitScheduler::setRasRunning(int running) { rassettings::writeRunning(running); }

// The division gives the full hour: 50400 seconds is hour 14.
int TransmitScheduler::currentSlot() { return kvo::comms::slotOfHour(static_cast<int>(now() / 3600)); }

int TransmitScheduler::scheduleDelay(int minutes) {
  const long size = serviceFile ? fileSize(serviceFile()) : 0;
  return kvo::comms::scheduleDelayMinutes(now(), size, minutes, random);
}

// Without a schedule no time is drawn, but the timer still runs, because forced transmissions are
// found by its ticks. A time already drawn is kept unless the mode is idle.
void TransmitScheduler::armScheduleTimer() {
  if (!isRasServerEnabled() || !isScheduleTransmit()) {
    isForcedTransmit = 0;
  } else if (!(onNextTransmit == 1 && rasMode != kIdle)) {
    onNextTransmit = 1;
    const kvo::comms::ScheduleStart start = kvo::comms::scheduleStart(now(), scheduleSlot);
    scheduleSlot = start.slot;
    // The window is in hours and the delay in minutes: a window of 2 hours lets scheduleDelay()
    // work with 120 minutes.
    const int window = kvo::comms::scheduleWindowHours(start.slot, static_cast<int>(start.seconds / 3600));
    nextTransmitTime = timeAt(kvo::comms::delayedTime(start.seconds, scheduleDelay(window * 60)));
  }
  rasStatusLine();
  startTimer(kTickMilliseconds);
}

void TransmitScheduler::readLabTimes() {
  onLabTime = 0;
  if (!isScheduleTransmit() || noLabTimes || !isRasServerEnabled()) return;
  const std::array<long, 4> times = rassettings::readLabTimes();
  if (kvo::comms::hasNoLabTimes(times)) {
    // Remembered so that later ticks do not read the four settings again; configureRas() clears
    // it.
    noLabTimes = 1;
    return;
  }
  long chosen = 0;
  onLabTime = kvo::comms::nextLabTime(times, now(), chosen);
  if (onLabTime) nextLabTime = timeAt(chosen);
}

long TransmitScheduler::readForceFlag() {
  Record row = flagVue.goBeg();
  return row.getLong(kForceTransmission);
}

void TransmitScheduler::writeForceFlag(long value) {
  Record row = flagVue.goBeg();
  // With no flag row there is nothing to update, and none is created.
  if (row.isBlank()) return;
  row.setLong(value, kForceTransmission);
  String key;
  flagVue.write(row, key);
}

// In a cycle the tick belongs to the next doctor and no times are checked. Otherwise missing times
// are filled in first, then a due run is tried before a forced one.
void TransmitScheduler::onScheduleTimer(Event&) {
  if (rasMode == kCycle) {
    nextDoctorTransmission();
    return;
  }
  if (!onNextTransmit) armScheduleTimer();
  if (!onLabTime) readLabTimes();
  const long forced = readForceFlag();
  const int transmitUp = onNextTransmit && isUp(nextTransmitTime);
  const int labUp = onLabTime && isUp(nextLabTime);
  // forceRasAll makes a run due without either time being up; both times then stay as they were
  // drawn.
  const int due = transmitUp || labUp || Qel::forceRasAll;
  if (due && !isRasRunning(1)) {
    if (requestObecForAppointments) requestObecForAppointments();
    // A scheduled run also takes the place of a laboratory run due at the same tick, so both times
    // are dropped and chosen anew after the cycle.
    if (transmitUp) {
      onNextTransmit = 0;
      onLabTime = 0;
    } else if (labUp) {
      isLabRun = 1;
      onLabTime = 0;
    }
    markDoctorsForTransmission();
    // The full run covers a waiting force request, which would otherwise start a second cycle
    // afterwards.
    writeForceFlag(0);
    isLastFailed = 0;
    isForcedTransmit = 0;
    rasMode = kCycle;
    return;
  }
  if (!forced) return;
  if (isRasRunning(1)) return;
  if (requestObecForAppointments) requestObecForAppointments();
  // This path marks no doctors itself; the cycle works through the pending marks already in the
  // rows.
  writeForceFlag(0);
  isLastFailed = 0;
  isForcedTransmit = 1;
  rasMode = kCycle;
  startTimer(1);
}

// Marks one row for each account, since a group shares a single transmission. Rows of groups 0123,
// 0123 and 0000 with provider 45678 get 1, 0 and 1. Each row is compared only with the last
// account marked, so the view's order must keep equal groups, and equal providers, together.
void TransmitScheduler::markDoctorsForTransmission() {
  String lastGroup;
  String lastProvider;
  int one = 1;
  for (Record doctor = doctorVue.goBeg(); !doctor.isBlank(); doctor = doctorVue.goOffSet(doctor, one, 0)) {
    one = 1;
    doctor.setLong(0, kDoctorPending);
    // An unreadable password counts as present, so that the account reaches refuseAccount() and
    // its log entry instead of being passed over silently.
    const int hasPassword = trimmedText(doctor, kDoctorPassword).length() || isPasswordUnreadable(doctor);
    if (doctor.getLong(kDoctorNoTransfer) == 0 && hasPassword) {
      String group = doctor.getString(kDoctorGroup);
      group.trim();
      String provider = doctor.getString(kDoctorProvider);
      provider.trim();
      if (!(group == kNoGroup) && !(group == lastGroup)) {
        lastGroup = group;
        doctor.setLong(1, kDoctorPending);
      } else if (group == kNoGroup && !(provider == lastProvider)) {
        lastProvider = provider;
        doctor.setLong(1, kDoctorPending);
      }
    }
    String key;
    doctorVue.write(doctor, key);
  }
}

void TransmitScheduler::nextDoctorTransmission() {
  int one = 1;
  String account;
  String password;
  int unreadable = 0;
  for (Record doctor = doctorVue.goBeg(); !doctor.isBlank(); doctor = doctorVue.goOffSet(doctor, one, 0)) {
    one = 1;
    if (doctor.getLong(kDoctorPending) == 0) continue;
    // The mark is cleared and stored before dialling, so an account that fails is not taken again
    // in this cycle.
    doctor.setLong(0, kDoctorPending);
    String key;
    doctorVue.write(doctor, key);
    account = accountOf(doctor);
    password = trimmedText(doctor, kDoctorPassword);
    unreadable = isPasswordUnreadable(doctor);
    break;
  }
  if (account.length() && unreadable) {
    refuseAccount(account);
    return;
  }
  if (account.length()) {
    startDoctorTransmission(account, password);
    return;
  }
  endCycle();
}

// The account is not dialled with a password that could not be opened: the
// cycle counts it as failed, says why in the log, and goes on at the next
// tick with the next doctor.
void TransmitScheduler::refuseAccount(const String& account) {
  const String folder = dataPath ? dataPath() : String();
  datedlog::write(folder, text(tt::kPasswordUnreadable) + account);
  lastFailTime.dosTime(0);
  isLastFailed = 1;
  // rasUser still names the account last dialled, so the refused one is kept apart for the status
  // line.
  lastFailedUser = account;
  startTimer(kTickMilliseconds);
  rasStatusLine();
}

void TransmitScheduler::endCycle() {
  setRasRunning(0);
  if (rasSession) rasSession->stop();
  // kEnded rather than kIdle lets the status line show how the cycle went; the timer handler
  // treats both as waiting.
  rasMode = kEnded;
  isLabRun = 0;
  // Left set, it would make the next tick start another full run.
  Qel::forceRasAll = 0;
  inboxSweep.start();
  rasStatusLine();
}

void TransmitScheduler::startDoctorTransmission(const String& account, const String& password) {
  if (!rasSession) return;
  const int entry = makeRasTree(*rasSession, isForcedTransmit, scheduleSlot, isLabRun);
  rasUser = account;
  rasSession->setPassword(password);
  rasSession->setUser(account);
  lastTransmitTime.dosTime(0);
  rasStatusLine();
  // Stopped before the session starts, so no tick can take a second doctor while this one is
  // connected.
  scheduleTimer.kill();
  setRasRunning(1);
  rasSession->start(entry, 1);
  inboxSweep.start();
}

// The mode stays kCycle, so the restarted timer goes on to the next doctor; one failed account
// does not end the run.
void TransmitScheduler::onRasFailed(Event&) {
  setRasRunning(0);
  lastFailTime.dosTime(0);
  isLastFailed = 1;
  lastFailedUser = rasUser;
  startTimer(kTickMilliseconds);
  rasStatusLine();
}

// An earlier failure in the cycle is not cleared here, so the closing status line still reports it
// after later successes.
void TransmitScheduler::onRasCompleted(Event&) {
  lastTransmitTime.dosTime(0);
  startTimer(kTickMilliseconds);
}

// Unlike a failed transfer, this gives up the whole cycle: the mode returns to idle and the timer
// is not restarted.
void TransmitScheduler::onRasDialFailed(Event&) {
  setRasRunning(0);
  lastFailTime.dosTime(0);
  isLastFailed = 1;
  lastFailedUser = rasUser;
  rasMode = kIdle;
  isLabRun = 0;
  Qel::forceRasAll = 0;
  rasStatusLine();
  const String message = text(tt::kNotInstalled) + text(Qel::isAL ? tt::kSupportPhoneAl : tt::kSupportPhone);
  Record answers;
  Message::make(message.pText(), tt::kError, Message::kOk, frame::kStop, 1, answers);
}

void TransmitScheduler::rasStatusLine() {
  String line = text(tt::kNext) + timeText(nextTransmitTime);
  if (rasMode == kEnded) {
    line = line + text(tt::kLast);
    if (isLastFailed) {
      line = line + timeText(lastFailTime) + text(tt::kFailed) + lastFailedUser;
    } else {
      line = line + timeText(lastTransmitTime) + text(tt::kOk) + rasUser;
    }
  }
  // During a cycle this replaces the line built above; the next and last times return when it
  // ends.
  if (rasMode == kCycle) line = text(tt::kAt) + timeText(lastTransmitTime) + text(tt::kTransmit) + rasUser;
  if (isScheduleTransmit() || rasMode == kCycle) {
    captionText = text(kProgramTitle) + text(tt::kServerCaptionMore) + line;
  } else {
    captionText = text(kProgramTitle) + text(tt::kServerCaption);
  }
  if (setCaption) setCaption(captionText);
}

void TransmitScheduler::forceTransmission() {
  // Marking compares neighbouring rows, so the order is set before markDoctorsForTransmission()
  // can run.
  doctorVue.body()->indexNumber = kDoctorOrder;
  if (frame::message(tt::kForceAsk, tt::kForceTitle, Message::kYes | Message::kNo, frame::kQuestion) !=
      Message::kAnswerYes) {
    return;
  }
  const int station = isRasServerEnabled();
  // A station with a schedule keeps the marks it has; without one they are set here, as no
  // scheduled run does it.
  if (!isScheduleTransmit() && station) markDoctorsForTransmission();
  writeForceFlag(1);
  // Any other workstation only leaves the flag in the row, where the station's timer handler looks
  // for it.
  if (!station) {
    frame::message(tt::kForceSent, tt::kForceTitle, Message::kOk, frame::kInformation, true);
    return;
  }
  // After a failed dial the mode is idle and the timer stopped; this sets it going again.
  if (rasMode == kIdle) startTimer(kTickMilliseconds);
}

void TransmitScheduler::stopRas() {
  if (!isRasServerEnabled() || !rasSession || !rasSession->isBusy()) {
    MessageBeep(0);
    return;
  }
  if (frame::message(tt::kStopAsk, tt::kStopTitle, Message::kYes | Message::kNo, frame::kQuestion, true) !=
      Message::kAnswerYes) {
    return;
  }
  // This only asks the session to stop. The force flag is cleared before configureRas() restarts
  // the timer, so that the next tick does not begin the same transmission again.
  rasSession->stopRequested = 1;
  writeForceFlag(0);
  configureRas();
  setRasRunning(0);
}

void TransmitScheduler::forceCodeUpgrade() {
  if (frame::message(tt::kUpgradeAsk, tt::kUpgradeTitle, Message::kYes | Message::kNo, frame::kQuestion, true) ==
      Message::kAnswerYes) {
    // Nothing starts here: the flag is held in memory, and the next tick outside a cycle finds a
    // run due.
    Qel::forceRasAll = 1;
  }
}
