#pragma once

// String ids of the encounter records, their lists and the preventative
// health care window (app/clinical/Encounter.rc).
namespace encountertext {
constexpr int kTitle = 8700;
constexpr int kByDoctor = 8701;
constexpr int kByStatus = 8702;
constexpr int kByPatient = 8703;
constexpr int kCompleted = 8704;
constexpr int kArchived = 8705;
constexpr int kNoDefaultField = 8706;
constexpr int kNoDefaultTitle = 8707;
constexpr int kOverwriteDefault = 8708;
constexpr int kSaveDefaultTitle = 8709;
constexpr int kListTitle = 8710;
constexpr int kCompletedListTitle = 8711;
constexpr int kArchivedListTitle = 8712;
constexpr int kHealthCareTitle = 8713;
// The DEFAULT location prefixes of the assessment and plan notes.
constexpr int kAssessmentPrefix = 8714;
constexpr int kPlanPrefix = 8715;
}  // namespace encountertext
