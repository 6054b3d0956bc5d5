#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormWindow.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/docharness/Legibility.h"

using kvo::test::DocumentHarness;

namespace {

// A window as the frame's openers open it: the document type, the two
// numbers the menu or the side bar gives, whether it is opened with the
// demo patient who has the most claims.
struct Opener {
  const char* name;
  int typeId;
  int first;
  int second;
  bool withPatient;
};


const Opener kWindows[] = {
    {"PatientInformation", doc::kPatientInfo, 1, -1, true},
    {"PatientList", doc::kPatientList, 0, 0, false},
    {"PatientCodes", doc::kPatientCodes, 0, 0, false},
    {"PatientInsurer", doc::kPatientInsurer, 1, 0, true},
    {"Claim", doc::kClaim, 1, -1, true},
    {"ClaimList", doc::kClaimList, 0, 0, false},
    {"ServiceList", doc::kServiceList, 0, 0, true},
    {"MohBatches", doc::kMohBatches, 0, 0, false},
    {"MohProcessing", doc::kMohProcessing, 0, 0, false},
    {"PayerStatement", doc::kPayerStatement, 0, 0, true},
    {"CashReceipt", doc::kCashReceipt, 3, 0, false},
    {"PaymentList", doc::kPaymentList, 0, 0, false},
    {"Addresses", doc::kAddresses, 0, 0, false},
    {"DiagnosticCodes", doc::kDiagCodes, 0, 0, false},
    {"Defaults", doc::kDefaults, 0, 0, false},
    {"Doctors", doc::kDoctors, 0, 0, false},
    {"DoctorHours", doc::kDoctorHours, 0, 0, false},
    {"FeeCodes", doc::kFeeCodes, 0, 0, false},
    {"Hospitals", doc::kHospitals, 0, 0, false},
    {"Insurers", doc::kInsurers, 0, 0, false},
    {"ReferringDoctors", doc::kReferringDoctors, 0, 0, false},
    {"SuperCodes", doc::kSuperCodes, 0, 0, false},
    {"ReappointmentCodes", doc::kReapptCodes, 0, 0, false},
    {"LabRequisitionList", doc::kLabRequisitionList, 0, 0, false},
    {"LabRequisition", doc::kLabRequisition, 1, -1, true},
    {"LabReportList", doc::kLabReportList, 0, 0, false},
    {"PatientLabList", doc::kPatientLabList, 0, 0, true},
    {"Prescription", doc::kPrescription, 0, 0, true},
    {"PrescriptionList", doc::kPrescriptionList, 0, 0, true},
    {"PrescriptionStatusList", doc::kPrescriptionStatusList, 0, 0, false},
    {"DrugCodes", doc::kDrugCodes, 0, 0, false},
    {"DrugUsageList", doc::kDrugUsageList, 0, 0, true},
    {"Encounter", doc::kEncounter, 1, -1, true},
    {"EncounterList", doc::kEncounterList, 0, 0, true},
    {"CompletedEncounters", doc::kCompletedEncounters, 0, 0, false},
    {"HealthCare", doc::kHealthCare, 0, 0, true},
    {"TodoList", doc::kTodoList, 0, 0, false},
    {"Appointment", doc::kAppointment, 1, 0, true},
    {"ScheduleList", doc::kScheduleList, 0, 0, true},
    {"ScheduleGroups", doc::kScheduleGroups, 0, 0, false},
    {"DailySummary", doc::kDailySummary, 0, 0, false},
    {"DailyDetail", doc::kDailyDetail, 0, 0, false},
    {"MonthSchedule", doc::kMonthSchedule, 0, 0, false},
    {"WeekSchedule", doc::kWeekSchedule, 0, 0, false},
    {"MultiDoctorSchedule", doc::kMultiDoctorSchedule, 0, 0, false},
    {"RecurringAppointments", doc::kRecurringAppointments, 0, 0, false},
    {"Mail", doc::kMail, 0, 0, false},
    {"MailList", doc::kMailList, 0, 0, false},
    {"RasLog", doc::kRasLog, 0, 0, false},
    {"ReportQuery", doc::kReportQuery, 0, 0, false},
    {"ReportDefinitions", doc::kReportDefinitions, 0, 0, false},
    {"Setup", doc::kSetup, 0, 0, false},
    {"CardReaderSetup", doc::kCardReaderSetup, 0, 0, false},
    {"CommSetup", doc::kCommSetup, 0, 0, false},
    {"RefreshSetup", doc::kRefreshSetup, 0, 0, false},
    {"AccessCodes", doc::kAccessCode, 0, 0, false},
};

class EveryWindow : public testing::TestWithParam<Opener> {};

// The program's frame at 1024x768 (the screen's size) on the demo practice, the doctor with
// the most claims logged on; answers the demo patient with the most claims.
std::string logOnBusiestDoctor(DocumentHarness& d) {
  d.placeForPicture("KVO window", 0, 0, 1024, 768);
  std::map<std::string, int> claimsOf;
  std::map<std::string, int> claimsOfPatient;
  for (Record& claim : d.rows(tbl::kClaim)) {
    ++claimsOf[DocumentHarness::str(claim, col::claim::kDoctor)];
    ++claimsOfPatient[DocumentHarness::str(claim, col::claim::kPatkey)];
  }
  auto most = [](const std::map<std::string, int>& counts) {
    std::string best;
    for (const auto& [key, n] : counts) {
      if (best.empty() || n > counts.at(best)) best = key;
    }
    return best;
  };
  const std::string doctor = most(claimsOf);
  MainFrame* frame = MainFrame::instance();
  for (Record& row : d.rows(tbl::kDoctor)) {
    if (DocumentHarness::str(row, col::doctor::kKey) == doctor) frame->logOn.doctorRecord = row;
  }
  // The doctor may send and read mail.
  frame->logOn.doctorRecord.setLong(0, logondoctor::kNoRas);
  frame->openers.askSupervisor = [] { return 1; };
  d.gui().pumpPending();
  return most(claimsOfPatient);
}

// Each window with its first record shown: nothing cut off by its window,
// no caption, field, label or grid cell cut off by its box or covered, and
// every text that can be used in ink of a contrast of 3:1 or more with its
// ground.
TEST_P(EveryWindow, ShowsEveryTextWholeAndLegible) {
  const Opener& o = GetParam();
  DocumentHarness d(DocumentHarness::demoInProgram());
  const std::string patient = logOnBusiestDoctor(d);
  Record initial;
  if (o.withPatient) initial.setString(String(patient.c_str()), doc::kCarriedPatientField);
  MainFrame::instance()->openers.open(o.typeId, initial, o.first, o.second, 0);
  d.gui().pumpPending();
  FormWindow* w = activeDocument();
  ASSERT_NE(w, nullptr) << o.name << " opened";
  ASSERT_NE(w->pDialog(), nullptr);
  if (auto* data = dynamic_cast<DataDocument*>(w); data && (data->buttonSet() & Dialog::kFirst)) {
    d.press(data, Dialog::kFirst);
  }
  const kvo::test::Legibility seen(w->pDialog());
  EXPECT_EQ(seen.faults(), std::vector<std::string>{}) << o.name;
  d.keepOnScreenIfAsked();
}

INSTANTIATE_TEST_SUITE_P(Program, EveryWindow, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<Opener>& info) { return std::string(info.param.name); });

}  // namespace
