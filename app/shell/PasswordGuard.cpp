/*
 * Asks for the supervisor's password and remembers the outcome. checkSupervisorPassword is the
 * centre: it compares the answer with the stored password and then with the day access code, and
 * once it goes past a remembered acceptance it leaves through accept, which sets the flag. A wrong
 * answer goes through refuse, whose count decides how long askPassword waits the next time.
 * Because an empty stored password is taken as accepted, the settings have to be loaded before the
 * guard is used.
 */
#include "app/shell/PasswordGuard.h"

#include <windows.h>

#include "app/documents/DatedLog.h"
#include "app/documents/FrameNote.h"
#include "app/documents/PasswordHash.h"
#include "app/documents/ServiceText.h"
#include "app/documents/TableLocator.h"
#include "app/shell/DayAccessCode.h"
#include "app/shell/SiteSettings.h"
#include "framework/core/Qel.h"
#include "framework/data/LogDataBase.h"
#include "framework/ui/Message.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"

namespace {

constexpr int kIconExclamation = 1;
constexpr int kPasswordButtons = Message::kOk | Message::kCancel | Message::kHiddenAnswer;

}  // namespace

PasswordGuard::PasswordGuard(SiteSettings& settings, TableLocator& locator) : settings(settings), locator(locator) {
  hideSecretsFromLog();
  // Plain settings would name the constructor's parameter inside the lambda, so the member is
  // reached through this.
  storeSupervisorPassword = [this](const String& stored) { return this->settings.storeSupervisorPassword(stored); };
}

void PasswordGuard::hideSecretsFromLog() {
  const char* doctor = schema::tableById(tbl::kDoctor)->pName;
  const char* setup = schema::tableById(tbl::kSetup)->pName;
  LogDataBase::hideColumn(doctor, col::doctor::kPassword);
  LogDataBase::hideColumn(doctor, col::doctor::kRaspasswd);
  LogDataBase::hideColumn(setup, col::setup::kSupervpass);
  LogDataBase::hideColumn(setup, col::setup::kSitesecret);
}

void PasswordGuard::settingsLoaded() {
  setSupervisorAccepted(settings.setupRecord.getString(SiteSettings::kSupervisorPassword).length() == 0);
}

long PasswordGuard::delayBefore(int wrong) {
  if (wrong < kFreeAnswers) return 0;
  long delay = kFirstDelay;
  // The wait doubles with each wrong answer: 5 give 1000, 6 give 2000, 9 give 16000, and 10 would
  // give 32000 but are held at 30000. The loop stops at the limit, so a large count cannot
  // overflow the value.
  for (int n = kFreeAnswers; n < wrong && delay < kLongestDelay; ++n) delay *= 2;
  return delay < kLongestDelay ? delay : kLongestDelay;
}

void PasswordGuard::waitBeforeQuestion() { Qel::delay(delayBefore(wrongAnswers)); }

int PasswordGuard::askPassword(int textId, String& answer) {
  waitBeforeQuestion();
  Record answers;
  const int button = Message::make(textId, text::services::kSecurity, kPasswordButtons, Message::kQuestion, 1, answers);
  // The answer is filled in on a cancel too; only the return value says whether it counts.
  answer = answers.getString(0);
  return button == Message::kAnswerOk;
}

void PasswordGuard::refuse(const String& logLine) {
  ++wrongAnswers;
  datedlog::write(locator.dataDirectory, logLine);
  MessageBeep(0);
  Record none;
  Message::make(text::services::kAccessRefused, text::services::kSecurity, Message::kOk, kIconExclamation, 1, none);
}

int PasswordGuard::requireSupervisor() {
  return checkSupervisorPassword(settings.setupRecord.getString(SiteSettings::kSupervisorPassword), 0);
}

int PasswordGuard::checkSupervisorPassword(const String& given, int force) {
  if (isSupervisorAccepted() && !force) return 1;
  int wasUnscrambled = 0;
  const String stored = PasswordHash::fromScrambledLink(given, wasUnscrambled);
  // No stored password means there is nothing to ask for, even when force is set.
  if (stored.length() == 0) return accept(1);
  String answer;
  // A cancel withdraws an earlier acceptance but is not counted as a wrong answer.
  if (!askPassword(text::services::kEnterSupervisorPassword, answer)) return accept(0);
  int isOldForm = 0;
  if (PasswordHash::check(answer, stored, isOldForm)) {
    // The plain password is at hand only now, so this is the moment to renew an old stored form.
    // The record in memory follows only after the writer reports success; if it fails, the old
    // form stays and the answer is still accepted.
    if (isOldForm) {
      const String hashed = PasswordHash::make(answer);
      if (hashed.length() && storeSupervisorPassword && storeSupervisorPassword(hashed)) {
        settings.setupRecord.setString(hashed, SiteSettings::kSupervisorPassword);
      }
    }
    return accept(1);
  }
  const String code = dayAccessCode();
  // An empty code is ruled out first, since an empty answer would otherwise equal it.
  if (code.length() && answer.length() == code.length() &&
      PasswordHash::isEqual(reinterpret_cast<const unsigned char*>(answer.pText()), answer.length(),
                            reinterpret_cast<const unsigned char*>(code.pText()), code.length())) {
    logAccessCodeUse();
    return accept(1);
  }
  refuse(String(text::services::kSupervisorRefusedLog, 1));
  return accept(0);
}

int PasswordGuard::accept(int accepted) {
  setSupervisorAccepted(accepted);
  return accepted;
}

String PasswordGuard::dayAccessCode() {
  return DayAccessCode::today(DayAccessCode::readSecret(locator.tablePath(tbl::kSetup, 0)));
}

void PasswordGuard::logAccessCodeUse() {
  datedlog::write(locator.dataDirectory, String(text::services::kAccessCodeUsed, 1));
}

int PasswordGuard::noticeUnguarded() {
  if (unguardedShown) return 0;
  // Set before the password is looked at, so a password removed later in the run brings up no
  // note.
  unguardedShown = 1;
  if (settings.setupRecord.getString(SiteSettings::kSupervisorPassword).length()) return 0;
  const String text(text::services::kUnguarded, 1);
  const String title(text::services::kSecurity, 1);
  FrameNote::show(kIconExclamation, text.pText(), title.pText());
  return 1;
}
