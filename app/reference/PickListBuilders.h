#pragma once

#include <memory>

#include "framework/core/Array.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

class FormWindow;
class LookUpHost;
class Window;
class WindowGuard;

// The families of pick lists; each builds one modal list over its table
// (or, for doctor names and patient insurers, over rows made in memory).
enum class PickListKind {
  kAddress,
  kAvailableTimes,
  kCpp,
  kDefault,
  kDiagCode,
  kDoctor,
  kDoctorLab,
  kDoctorName,
  kDrug,
  kEncounter,
  kEncounterRecord,
  kExplanatoryCode,
  kFeeCode,
  kFrequency,
  kHospital,
  kInsurer,
  kLab,
  kLabCode,
  kLabReport,
  kLabRequisition,
  kObecCode,
  kPatient,
  kPatientChart,
  kPatientClaim,
  kPatientCode,
  kPatientHealthNo,
  kPatientInsurer,
  kPatientPhone,
  kPatientPostal,
  kPrescription,
  kProvince,
  kReappt,
  kRefer,
  kReport,
  kScheduleGroup,
  kSpeciality,
  kSuperCode,
};

// How the laboratory-code list is built.
enum class LabCodeMode {
  // The whole table of the laboratory the frame remembers.
  kWholeTable,
  // Group "00" of the active document's laboratory.
  kGroup00,
  // The document's group of the document's laboratory; no list without one.
  kDocumentGroup,
};

// What a builder is given: the lookup code (its top byte as a number), the
// document's node text and number, and the options some families take.
struct PickListRequest {
  int code = 0;
  String node;
  int number = 0;
  int viewButton = 0;
  LabCodeMode labMode = LabCodeMode::kWholeTable;
};

// A built list: the modal window with the view and the columns it shows,
// which live as long as the list. The patient insurers may instead choose
// without a list (chooseWithoutList, with the choice in chosen). A list
// that was never run is closed when this goes.
class PickList {
 public:
  PickList();
  PickList(const PickList&) = delete;
  PickList& operator=(const PickList&) = delete;
  ~PickList();

  // Takes the window built; the framework deletes it when it closes.
  void adopt(Window* w);
  Window* pWindow() const;

  Vue view;
  Array columns{1};
  int chooseWithoutList = 0;
  Record chosen;

 private:
  Window* window = nullptr;
  std::unique_ptr<WindowGuard> guard;
};

// Builds the list of a family into list; 1 when a window was built.
int buildPickList(PickListKind kind, PickListRequest& request, LookUpHost& host, PickList& list);

// The in-memory lists.
int makeDoctorNameLookUp(LookUpHost& host, PickList& list);
int makePatientInsurerLookUp(LookUpHost& host, const String& patientKey, int number, PickList& list);
// A copy of the first in-memory insurer row whose insurer key (field 5) is
// key, with field 0 set so that it is not blank; blank when none matches.
Record findInsurerChoice(const String& key, Vue& rows);
