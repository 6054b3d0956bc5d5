#pragma once

#include "app/clinical/RecordWalks.h"
#include "schema/PatientHeaderLayout.h"

// Record fields of the encounter document: the patient header (0 to 27),
// the VISIT columns from 28 on and the encounter doctor's names.
namespace encounterrec {
constexpr int kKey = 0;
constexpr int kPatientKey = patientheader::kPatientKey;
constexpr int kPatient = 28;
constexpr int kDoctor = 29;
constexpr int kDate = 30;
constexpr int kState = 31;
constexpr int kVisitNo = 32;
constexpr int kWaveFile = 33;
constexpr int kAssessment = 34;
constexpr int kEditDate = 35;
constexpr int kEditTime = 36;
constexpr int kCpp = 37;
constexpr int kReason = 38;
constexpr int kBloodPressure = 39;
constexpr int kTemperature = 40;
constexpr int kPulse = 41;
constexpr int kRespiration = 42;
constexpr int kWeight = 43;
constexpr int kHeight = 44;
constexpr int kPlan = 45;
constexpr int kDoctorSurname = 46;
constexpr int kDoctorAlias = 47;
}  // namespace encounterrec

// Fields of a diagnosis row of the encounter's grid (VISITDIA).
namespace diagnosisrec {
constexpr int kKey = 0;
constexpr int kVisit = 3;
constexpr int kDiagnosis = 5;
}  // namespace diagnosisrec

// The walks of the encounter document over the VISIT indexes.
namespace encounterwalk = recordwalk;
namespace encounternode = recordnode;

// The letters of VISIT.STATE and the state selector of the status walk and
// of the completed list.
namespace encounterstate {
constexpr char kCompleted = 'C';
constexpr char kArchived = 'A';
constexpr int kSelectCompleted = 0;
constexpr int kSelectArchived = 1;
}  // namespace encounterstate
