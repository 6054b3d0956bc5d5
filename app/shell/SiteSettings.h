#pragma once

#include <functional>

#include "app/documents/SetupLayout.h"
#include "framework/core/Record.h"
#include "framework/data/Vue.h"

class TableLocator;

// The practice's site settings: the one SETUP row that every workstation
// shares, kept in memory as setupRecord, and the frame's small views over
// the settings tables (DEFAULT, DOCTOR and the transmission flag of SETUP).
class SiteSettings : public SetupLayout {
 public:
  // Record field of the transmission flag in transmitFlagVue's record.
  static constexpr int kForceTransmission = 7;

  explicit SiteSettings(TableLocator& locator);

  // Loads the row once per request: 0 when it is loaded already, else 1
  // after loading. A blank last-index date becomes yesterday, the command
  // line's site number (Qel::pSiteNo) replaces the stored one ("0" clears
  // it), a stored site longer than one character is cleared, and the card
  // reader's stored list positions become port, rate, parity, data bits and
  // stop bits in the record (the table keeps the positions). A supervisor
  // password hash stored unscrambled is read as such and written again
  // scrambled.
  int loadSetup();
  // Writes a stored form of the supervisor's password into the row
  // (scrambled, as every view of the column reads it); 1 when written.
  int storeSupervisorPassword(const String& stored);
  // Has the next idle call load the row again.
  void requestReload();
  int isLoaded() const { return setupLoaded; }
  int isObecOn();

  void openDefaultVue();
  void openDoctorVue();
  void openTransmitFlagVue();

  // Reads the row again into setupRecord (keeping the reader's converted
  // settings and the laboratory fields) and writes it with field = value.
  void writeFlag(int field, long value);

  // The card reader's line settings from their stored list positions.
  static int portNumber(int position);
  static int baudRate(int position);
  static int parityLetter(int position);
  static int dataBits(int position);
  static int stopBits(int value);

  Record setupRecord;
  Vue setupVue;
  Vue defaultVue;
  Vue doctorVue;
  Vue transmitFlagVue;

  // Done flags handed to the eligibility start-up steps.
  int obecRequestsDone = 0;
  int obecStatusesCleared = 0;
  // Opens the health-card reader's port with the loaded line settings.
  std::function<void(Record& settings)> openCardReader;

 private:
  void linkSetupVue();
  void writeRecord();

  TableLocator& locator;
  int setupLoaded = 0;
  int isLinked = 0;
};
