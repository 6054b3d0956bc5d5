/*
 * Turns a button press on one of seven side bar panels into an open window showing the wanted
 * state. The base class stores the pressed position in checkedIndex and then calls buttonClicked,
 * which picks a document type and passes the position on as the state. Six of the panels go
 * through switchList, which does nothing without a running MainFrame; the M.O.H. panel takes
 * similar steps itself, because its last button belongs to a different window. The order of
 * entries in a button table therefore decides what a press does.
 */
#include "app/documents/DocumentFind.h"
#include "app/shell/MainFrame.h"
#include "app/shell/SideBarPanels.h"

namespace {

using B = SideBarPanel::Button;

constexpr B kPatientListButtons[] = {{31, 3098}, {32, 3099}, {33, 3100}, {34, 3101}, {35, 3102}};
constexpr B kClaimListButtons[] = {{41, 3038}, {42, 3039}, {43, 3040}, {44, 3041},
                                   {45, 3042}, {46, 3043}, {47, 3044}, {48, 3045}};
// Hint ids need not follow the bitmap numbers: the second button pairs bitmap 122 with hint 3048,
// the third pairs 123 with 3047.
constexpr B kMohButtons[] = {{121, 3046}, {122, 3048}, {123, 3047}, {124, 3049}};
// Thirteen buttons at positions 0 to 12: the first six belong to the requisition list, the other
// seven to the report list.
constexpr B kLabListButtons[] = {{80, 3050}, {81, 3051}, {82, 3052}, {83, 3053}, {84, 3054},
                                 {85, 3055}, {86, 3056}, {87, 3057}, {88, 3058}, {89, 3059},
                                 {90, 3060}, {91, 3061}, {92, 3062}};
constexpr B kEncounterListButtons[] = {{111, 3080}, {112, 3081}};
// The place in the table counts, not the bitmap number: bitmap 132 stands first and so asks for
// state 0, bitmap 131 for state 1.
constexpr B kMailListButtons[] = {{132, 3063}, {131, 3064}, {133, 3065}, {134, 3066}, {135, 3067}};
constexpr B kScheduleButtons[] = {{141, 3073}, {142, 3074}, {143, 3075}, {144, 3076}, {145, 3077}};

// Runs parallel to kScheduleButtons. One position picks the button, the window type and the state,
// so an entry added or moved here needs the same change there.
constexpr int kScheduleViews[] = {doc::kMonthSchedule, doc::kDailySummary, doc::kDailyDetail, doc::kWeekSchedule,
                                  doc::kMultiDoctorSchedule};
constexpr int kMohPanel = 4;
constexpr int kLastRequisitionState = 5;
constexpr int kRasLogButton = 3;

// Opens the list through its opener (its guard, or the open one brought
// forward), then shows the pressed state in it and checks its button. A
// list that did not open leaves only the panel's own check mark moved.
void switchList(int typeId, int panelType, int state) {
  MainFrame* frame = MainFrame::instance();
  if (!frame) return;
  Record none;
  frame->openers.open(typeId, none);
  // Looking the type up after the call finds a newly opened list and one that was open already in
  // the same way.
  FormWindow* list = documentOfType(typeId);
  if (!list) return;
  list->setState(state);
  frame->showView(panelType, state);
}

}  // namespace

PatientListPanel::PatientListPanel() { createPanel(); }
PatientListPanel::~PatientListPanel() = default;
int PatientListPanel::screenSaveNumber() { return -3; }
void PatientListPanel::makeControls(Array& controls) { makeButtons(controls, kPatientListButtons, 1); }
void PatientListPanel::buttonClicked(Event&) { switchList(doc::kPatientList, 0, checkedIndex); }

ClaimListPanel::ClaimListPanel() { createPanel(); }
ClaimListPanel::~ClaimListPanel() = default;
int ClaimListPanel::screenSaveNumber() { return -2; }
void ClaimListPanel::makeControls(Array& controls) { makeButtons(controls, kClaimListButtons, 1); }
void ClaimListPanel::buttonClicked(Event&) {
  // Positions 0 to 7 pass. The -1 of a panel without a checked button stops here, before it could
  // reach the list as a state.
  if (checkedIndex < 0 || checkedIndex >= static_cast<int>(std::size(kClaimListButtons))) return;
  switchList(doc::kClaimList, 1, checkedIndex);
}

MohPanel::MohPanel() { createPanel(); }
MohPanel::~MohPanel() = default;
int MohPanel::screenSaveNumber() { return -6; }
void MohPanel::makeControls(Array& controls) { makeButtons(controls, kMohButtons, 1); }
// The batches window's three views, then the communication log; the button
// is checked again whether or not a window opened.
void MohPanel::buttonClicked(Event&) {
  MainFrame* frame = MainFrame::instance();
  if (!frame) return;
  // One copy, taken before a window opens, serves the branch, the view and the final check, so
  // that all of them speak of the same press.
  const int position = checkedIndex;
  Record none;
  if (position >= 0 && position < kRasLogButton) {
    frame->openers.open(doc::kMohBatches, none);
    if (FormWindow* batches = documentOfType(doc::kMohBatches)) batches->setState(position);
  } else if (position == kRasLogButton) {
    frame->openers.open(doc::kRasLog, none);
  }
  frame->showView(kMohPanel, position);
}

LabListPanel::LabListPanel() { createPanel(); }
LabListPanel::~LabListPanel() = default;
int LabListPanel::screenSaveNumber() { return -9; }
// Short buttons keep this long column down: the last of the thirteen starts at 3 + 12 * 27 = 327
// and ends at 355.
void LabListPanel::makeControls(Array& controls) { makeButtons(controls, kLabListButtons, 0); }
// The report list numbers its states on from the requisition list's.
void LabListPanel::buttonClicked(Event&) {
  // Without this test -1 would pass for a requisition state, since it is below
  // kLastRequisitionState.
  if (checkedIndex < 0) return;
  const int list = checkedIndex <= kLastRequisitionState ? doc::kLabRequisitionList : doc::kLabReportList;
  switchList(list, 7, checkedIndex);
}

EncounterListPanel::EncounterListPanel() { createPanel(); }
EncounterListPanel::~EncounterListPanel() = default;
int EncounterListPanel::screenSaveNumber() { return -11; }
void EncounterListPanel::makeControls(Array& controls) { makeButtons(controls, kEncounterListButtons, 1); }
void EncounterListPanel::buttonClicked(Event&) { switchList(doc::kCompletedEncounters, 9, checkedIndex); }

MailListPanel::MailListPanel() { createPanel(); }
MailListPanel::~MailListPanel() = default;
int MailListPanel::screenSaveNumber() { return -12; }
void MailListPanel::makeControls(Array& controls) { makeButtons(controls, kMailListButtons, 1); }
void MailListPanel::buttonClicked(Event&) { switchList(doc::kMailList, 10, checkedIndex); }

SchedulePanel::SchedulePanel() { createPanel(); }
SchedulePanel::~SchedulePanel() = default;
int SchedulePanel::screenSaveNumber() { return -14; }
void SchedulePanel::makeControls(Array& controls) { makeButtons(controls, kScheduleButtons, 1); }
void SchedulePanel::buttonClicked(Event&) {
  // The position indexes kScheduleViews, so its range is checked first. Position 3, for example,
  // opens the week schedule and gives it state 3.
  if (checkedIndex < 0 || checkedIndex >= static_cast<int>(std::size(kScheduleViews))) return;
  switchList(kScheduleViews[checkedIndex], 12, checkedIndex);
}
