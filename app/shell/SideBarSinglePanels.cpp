/*
 * Supplies the eight panels that hold one button each and merely mark the document they stand for.
 * Each constructor calls createPanel, and makeControls hands a one-entry table to makeButtons.
 * None of them overrides buttonClicked, so a press changes the check mark and goes no further.
 */
#include "app/shell/SideBarPanels.h"

namespace {

using B = SideBarPanel::Button;

// Arrays of one entry, because makeButtons takes a span. The only position is 0, so that is the
// item to select when the document is to be marked.
constexpr B kReportQueryButton[] = {{151, 3104}};
constexpr B kMohProcessingButton[] = {{161, 3105}};
constexpr B kMailButton[] = {{171, 3103}};
constexpr B kCashReceiptButton[] = {{181, 3106}};
constexpr B kPaymentListButton[] = {{191, 3107}};
constexpr B kScreenPreviewButton[] = {{201, 3108}};
constexpr B kDefaultButton[] = {{211, 3109}};
constexpr B kHealthCareButton[] = {{231, 3110}};

}  // namespace

// The call belongs in this constructor and not in the base one: while the base is being
// constructed, virtual calls still reach the base versions, and this panel's button would be
// missed.
ReportQueryPanel::ReportQueryPanel() { createPanel(); }
ReportQueryPanel::~ReportQueryPanel() = default;
// The panels answer different negative numbers, so a number picks out one panel; a new panel must
// not reuse one.
int ReportQueryPanel::screenSaveNumber() { return -7; }
// The flag 1 asks for a tall button: a single 31 by 31 square with its top at 3.
void ReportQueryPanel::makeControls(Array& controls) { makeButtons(controls, kReportQueryButton, 1); }

MohProcessingPanel::MohProcessingPanel() { createPanel(); }
MohProcessingPanel::~MohProcessingPanel() = default;
int MohProcessingPanel::screenSaveNumber() { return -8; }
void MohProcessingPanel::makeControls(Array& controls) { makeButtons(controls, kMohProcessingButton, 1); }

MailPanel::MailPanel() { createPanel(); }
MailPanel::~MailPanel() = default;
int MailPanel::screenSaveNumber() { return -13; }
void MailPanel::makeControls(Array& controls) { makeButtons(controls, kMailButton, 1); }

CashReceiptPanel::CashReceiptPanel() { createPanel(); }
CashReceiptPanel::~CashReceiptPanel() = default;
int CashReceiptPanel::screenSaveNumber() { return -15; }
void CashReceiptPanel::makeControls(Array& controls) { makeButtons(controls, kCashReceiptButton, 1); }

PaymentListPanel::PaymentListPanel() { createPanel(); }
PaymentListPanel::~PaymentListPanel() = default;
int PaymentListPanel::screenSaveNumber() { return -16; }
void PaymentListPanel::makeControls(Array& controls) { makeButtons(controls, kPaymentListButton, 1); }

ScreenPreviewPanel::ScreenPreviewPanel() { createPanel(); }
ScreenPreviewPanel::~ScreenPreviewPanel() = default;
int ScreenPreviewPanel::screenSaveNumber() { return -17; }
void ScreenPreviewPanel::makeControls(Array& controls) { makeButtons(controls, kScreenPreviewButton, 1); }

DefaultPanel::DefaultPanel() { createPanel(); }
DefaultPanel::~DefaultPanel() = default;
int DefaultPanel::screenSaveNumber() { return -18; }
void DefaultPanel::makeControls(Array& controls) { makeButtons(controls, kDefaultButton, 1); }

HealthCarePanel::HealthCarePanel() { createPanel(); }
HealthCarePanel::~HealthCarePanel() = default;
int HealthCarePanel::screenSaveNumber() { return -20; }
void HealthCarePanel::makeControls(Array& controls) { makeButtons(controls, kHealthCareButton, 1); }
