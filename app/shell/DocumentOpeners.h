#pragma once

#include <functional>
#include <map>

#include "framework/core/Record.h"
#include "framework/core/String.h"

class DoctorLogOn;
class FormWindow;
class PasswordGuard;
class SiteSettings;
class TableLocator;

// Type ids of the program's documents (the answers of their isA).
namespace doc {
constexpr int kHealthCare = 26;
constexpr int kAddresses = 1000;
constexpr int kClaimList = 1001;
constexpr int kDiagCodes = 1003;
constexpr int kDefaults = 1004;
constexpr int kDoctors = 1005;
constexpr int kDoctorHours = 1006;
constexpr int kFeeCodes = 1008;
constexpr int kMohBatches = 1009;
constexpr int kHospitals = 1010;
constexpr int kInsurers = 1011;
constexpr int kLabCodes = 1012;
constexpr int kLabReportList = 1013;
constexpr int kLabRequisitionList = 1014;
constexpr int kMail = 1016;
constexpr int kMailList = 1017;
constexpr int kPatientCodes = 1018;
constexpr int kPatientInfo = 1019;
constexpr int kPatientInsurer = 1022;
constexpr int kClaim = 1023;
constexpr int kServiceList = 1024;
constexpr int kPatientLabList = 1025;
constexpr int kLabReport = 1026;
constexpr int kLabRequisition = 1027;
constexpr int kPatientList = 1028;
constexpr int kCashReceipt = 1029;
constexpr int kAppointment = 1035;
constexpr int kScheduleList = 1036;
constexpr int kPayerStatement = 1037;
constexpr int kEncounter = 1038;
constexpr int kEncounterList = 1039;
constexpr int kPaymentList = 1040;
constexpr int kRasLog = 1042;
constexpr int kReapptCodes = 1043;
constexpr int kReferringDoctors = 1044;
constexpr int kReportQuery = 1045;
constexpr int kDrugCodes = 1046;
constexpr int kScheduleGroups = 1048;
constexpr int kDailySummary = 1049;
constexpr int kMonthSchedule = 1050;
constexpr int kMultiDoctorSchedule = 1051;
constexpr int kDailyDetail = 1052;
constexpr int kRecurringAppointments = 1053;
constexpr int kWeekSchedule = 1054;
constexpr int kSetup = 1055;
constexpr int kCardReaderSetup = 1056;
constexpr int kCommSetup = 1057;
constexpr int kRefreshSetup = 1058;
constexpr int kSuperCodes = 1059;
constexpr int kMohProcessing = 1061;
constexpr int kReportDefinitions = 1062;
constexpr int kCompletedEncounters = 1063;
}  // namespace doc

// The one way every document is opened, whoever asks (menu, tool bar, side
// bar, lookup, another document): the opener of the type applies its guard,
// brings an open document of the type forward (reuse 1: it saves its record
// and shows a blank one) and otherwise builds the document with what it is
// given, carrying the active document's patient where the type takes one.
class DocumentOpeners {
 public:
  enum Guard { kNoGuard, kDoctorGuard, kSupervisorGuard, kSupervisorThenDoctor, kMailThenDoctor, kLaboratoryPick };
  // How the patient of the active document is carried into a new one.
  enum Carry { kNoCarry, kCarry, kCarryToPayer, kCarryToHealthCare };
  // What the document is built with instead of the opener's record.
  enum Given { kGivenRecord, kGivenDoctor, kGivenSetup };
  // What the document's constructor takes: one or two numbers from the
  // caller and the record.
  struct Args {
    int first = 0;
    int second = 0;
    Record record;
  };
  using Build = std::function<FormWindow*(Args& args)>;
  struct Entry {
    int typeId;
    Guard guard;
    // 1: an open one saves and shows a blank record; 0: only brought
    // forward; -1: the caller says.
    int reuse;
    Carry carry;
    Given given;
  };

  DocumentOpeners(DoctorLogOn& logOn, PasswordGuard& guard, SiteSettings& settings, TableLocator& locator);

  // Opens the document of the type (see Entry); reuse is read only where
  // the caller decides it. A type with no document yet says "Not
  // implemented yet".
  void open(int typeId, Record& record, int first = 0, int second = 0, int reuse = 0);
  // The screen preview: a new one every time.
  FormWindow* openScreenPreview();
  // Puts the active document's patient into field 28 of a blank record;
  // 1 when it did.
  int carryPatient(Record& record);
  // Tells every open document that another doctor logged on (or off).
  static void tellDoctorChanged();

  static const Entry* entryOf(int typeId);
  // The record field of the patient key in a patient-bound document's
  // current record; -1 for other types.
  static int patientFieldOf(int typeId);

  // The documents that exist, by type id; each document adds its own.
  std::map<int, Build> builders;
  // The laboratories pick list: the button that closed it (8 OK), the
  // chosen row in chosen.
  std::function<int(Record& chosen)> pickLaboratory;
  // Says that a command's document is not in this version.
  std::function<void()> notImplemented;
  // The laboratory chosen last for the laboratory codes.
  String labId;

  static constexpr int kPatientField = 28;
  static constexpr int kPayerField = 30;
  static constexpr int kLabIdField = 15;

 private:
  int passesGuard(const Entry& entry);
  int isRasDisabled();

  DoctorLogOn& logOn;
  PasswordGuard& guard;
  SiteSettings& settings;
  TableLocator& locator;
};
