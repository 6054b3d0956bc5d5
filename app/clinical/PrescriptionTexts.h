#pragma once

// String ids of the drug codes, the prescriptions, their lists and the todo
// list (app/clinical/Prescription.rc; the walk suffixes are the claim's).
namespace rxtext {
constexpr int kTitle = 389;
constexpr int kPatientListTitle = 390;
constexpr int kUsageListTitle = 391;
constexpr int kUsageDetailTitle = 392;
constexpr int kDrugHasPrescriptions = 503;
constexpr int kByPatient = 517;
constexpr int kByDoctor = 518;
constexpr int kByStatus = 519;
// The status lists' titles and the document's title suffixes, in the
// order of the status letters C, I, P, T, A.
constexpr int kFirstStatusListTitle = 821;
constexpr int kFirstStatusSuffix = 828;
constexpr int kDrugCodeTitle = 909;
constexpr int kTodoTitle = 8720;
constexpr int kCompletedTodoTitle = 8721;
}  // namespace rxtext
