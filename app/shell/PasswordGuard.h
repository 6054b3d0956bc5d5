#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/String.h"

class SiteSettings;
class TableLocator;

// The supervisor's password guard of the financial, code-table, set-up and
// maintenance functions, and the password questions it shares with the
// doctors' log-on. A right answer is remembered for the run, a wrong one or
// a cancel withdraws it. The day access code is accepted wherever the
// supervisor's password is asked, and each use of it is logged. After five
// wrong answers in a run every further question waits a growing time before
// it is asked.
class PasswordGuard {
 public:
  PasswordGuard(SiteSettings& settings, TableLocator& locator);

  // After the settings are loaded: with no supervisor password set, the
  // supervisor counts as accepted.
  void settingsLoaded();
  // The supervisor's password (the stored one, field 1 of the settings).
  int requireSupervisor();
  // 1 = accepted. force 1 asks even when the supervisor was accepted before.
  int checkSupervisorPassword(const String& stored, int force);
  // The question with a hidden answer field: 1 and the answer on OK.
  int askPassword(int textId, String& answer);
  // One beep and "ACCESS REFUSED: Invalid password"; counts the answer
  // and writes the line to the data directory's log.
  void refuse(const String& logLine);
  // The wait the next question waits after the wrong answers so far.
  void waitBeforeQuestion();
  // Today's access code; empty when the installation has no secret.
  String dayAccessCode();
  // Start-up step: says once, in a note that does not wait, that nothing is
  // guarded while no supervisor password is set. 1 when it showed the note.
  int noticeUnguarded();

  // Keeps the stored passwords, the dial-up password and the installation's
  // secret out of the database log's lines.
  static void hideSecretsFromLog();

  // The wait before the next question after this many wrong answers.
  static long delayBefore(int wrongAnswers);

  int isSupervisorAccepted() const { return *pSupervisorAccepted != 0; }
  void setSupervisorAccepted(int accepted) { *pSupervisorAccepted = static_cast<std::int16_t>(accepted != 0); }

  // The flag that says the supervisor was accepted: the guard's own, or the
  // frame module's, which other windows read and clear.
  std::int16_t* pSupervisorAccepted = &ownAccepted;
  int wrongAnswers = 0;
  // Writes a new stored form of the supervisor's password to SETUP.
  std::function<int(const String& stored)> storeSupervisorPassword;

  static constexpr int kFreeAnswers = 5;
  static constexpr long kFirstDelay = 1000;
  static constexpr long kLongestDelay = 30000;

 private:
  void logAccessCodeUse();

  SiteSettings& settings;
  TableLocator& locator;
  int accept(int accepted);

  std::int16_t ownAccepted = 0;
  int unguardedShown = 0;
};
