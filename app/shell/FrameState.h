#pragma once

#include <cstdint>

#include "app/documents/FrameOptions.h"
#include "framework/core/Array.h"

class DatabaseUpgrade;
class FormWindow;
class PaymentApplier;
class RasSession;
class Window;

// State of the main frame module, one copy per program: the frame's bars
// and engines and the guard's flag (the Options flags are FrameOptions').
namespace frame {

inline Window* pToolBar = nullptr;
inline Array* pSideBarPanels = nullptr;
inline Window* pStatusBar = nullptr;
// The status bar's form, which shows the dial-up session's progress.
inline FormWindow* pStatusForm = nullptr;
inline PaymentApplier* pPaymentApplier = nullptr;
inline RasSession* pRasSession = nullptr;
inline DatabaseUpgrade* pDatabaseUpgrade = nullptr;

// The last state given to the document menu items.
inline std::int16_t documentMenusEnabled = 0;
// The window of the side-bar panel on show or last shown.
inline Window* pCurrentPanel = nullptr;
inline Window* pDoctorNameBox = nullptr;
inline Window* pDoctorAliasBox = nullptr;
inline Window* pDoctorGroupBox = nullptr;

// The supervisor password need not be asked again.
inline std::int16_t supervisorAccepted = 0;
// The frame's RPTDUMP view is open.
inline std::int16_t reportDumpOpen = 0;

}  // namespace frame
