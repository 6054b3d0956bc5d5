#pragma once

#include <functional>
#include <set>
#include <string>

#include "framework/core/Record.h"
#include "framework/core/String.h"

class PasswordGuard;
class SiteSettings;
class TableLocator;

// The doctor this workstation works for: log-on from the billing-doctor
// pick list (a blank choice logs off), the doctor's password asked once per
// run, the doctor's default laboratory and office hours, the unread-mail
// check, and the guard of the doctor-bound documents.
class DoctorLogOn {
 public:
  DoctorLogOn(TableLocator& locator, SiteSettings& settings, PasswordGuard& guard);

  // The LogOn command.
  void logOn();
  // 1 when a doctor is logged on; else one beep, "No Doctor is logged on"
  // and 0.
  int requireDoctorLogon();
  // 1 = accepted. ask 0 accepts only a doctor already accepted in this run
  // or one without a password.
  int checkDoctorPassword(const String& doctorKey, int ask);
  // The doctor's DOCTHOUR row (blank when none); the logged-on doctor's is
  // kept and read again only with reload.
  Record doctorHoursRecord(const String& providerNumber, int reload);
  int isLoggedOn() { return !doctorRecord.isBlank(); }

  Record doctorRecord;
  Record doctorHours;
  std::set<std::string> acceptedDoctors;

  // The billing-doctor pick list, run modally from the search text: the
  // button that closed it (8 OK) and the chosen row in chosen.
  std::function<int(Record& chosen, const String& searchText)> pickDoctor;
  // The tool bar's doctor boxes.
  std::function<String()> nameBoxText;
  std::function<void(const String& name, const String& alias, const String& group)> showDoctor;
  // Opens the mail list (the doctor has unread mail).
  std::function<void()> openMailList;
  // Tells every open document that the doctor changed.
  std::function<void()> tellDocuments;

 private:
  void loadDoctor(const Record& chosen);
  void loadLaboratory();
  void checkMail();
  void finishLogOn(const String& name);
  String storedPassword(const String& doctorKey, Record& row);
  void rewritePassword(Record& row, const String& hashed);

  TableLocator& locator;
  SiteSettings& settings;
  PasswordGuard& guard;
};
