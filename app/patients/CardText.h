#pragma once

// String-table ids of the health-card reader and the card merge
// (app/patients/Card.rc).
namespace cardtext {
constexpr int kReadPattern = 4270;
constexpr int kSwipeNote = 4271;
constexpr int kNotSwiped = 4272;
constexpr int kInvalidCard = 4273;
constexpr int kErrorTitle = 4274;
constexpr int kUpdateQuestion = 4275;
constexpr int kUpdateTitle = 4276;
constexpr int kMergeQuestion = 4277;
constexpr int kMergeTitle = 4278;
}  // namespace cardtext
