#pragma once

#include <functional>
#include <string>

#include "framework/core/Record.h"
#include "framework/core/String.h"

// The eligibility (OBEC) requests: one line per patient in the current
// request file of the communications outbox, written when a patient's card
// data is saved or read, for the patients of the coming appointment days,
// and once for every patient when checking starts. While a request is open
// the patient's status is "O". Nothing is written while checking is off or
// for a card that is not Ontario's.
class ObecRequests {
 public:
  // Writes or refreshes the patient's request and sets the record's status
  // and answer fields; the caller writes the record. keyField is the record
  // field of the patient key (0 in patient records, 1 in claims and
  // appointments).
  Record writeObecRequest(int keyField, Record& patient, int isInitPass, int isAppointmentPass);
  // The patients of the next appointment days, at the start of a
  // transmission cycle.
  void requestObecForAppointments();
  // Start-up steps, one patient per call; 1 when the call did work.
  int clearObecStatuses();
  int initObecRequests();
  // Asks, then has the start-up requests run again from the first patient.
  void recheckAllObec();

  // The data directory with its closing backslash.
  std::function<std::string()> dataDirectory;
  std::function<int()> isObecOn;
  std::function<String(int counter, int useDataSource, int startIfBlank)> nextNumber;
  std::function<int()> isCommStation;
  std::function<int()> isUpgradeRunning;
  // Days looked ahead by the appointment pass (the transmission frequency).
  std::function<int()> appointmentDays;
  std::function<void(const String& text)> showStatus;
  // Reads the SETUP row afresh and writes it with the flag set.
  std::function<void(int field, long value)> writeSetupFlag;

  Record obecClearCursor;
  Record obecInitCursor;
  int isObecCleared = 0;
  int isObecInited = 0;
  long obecClearCount = 0;
  long obecInitCount = 0;

  // The request file that takes the next line, made when there is none:
  // empty when none could be made. The file's folder is made too.
  std::string currentRequestFile();
  // The account whose name starts a new file: the first doctor in the
  // transmission order who transmits and has a dial-up password.
  std::string firstTransmittingAccount();

 private:
  std::string folder();
  int isWaiting();
  void deleteOpenRequestFiles();
};
