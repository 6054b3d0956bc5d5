#pragma once

#include "framework/core/Record.h"
#include "framework/core/String.h"

class FormWindow;
class ReportQueue;
class Window;

// The code-table windows and documents that a pick list's Add (or View)
// button opens.
enum class LookUpWindow {
  kNone,
  kAddresses,
  kDefaults,
  kDiagCodes,
  kDrugCodes,
  kFeeCodes,
  kHospitals,
  kLabCodes,
  kPatientCodes,
  kPatientInfo,
  kReapptCodes,
  kReferringDoctors,
  kScheduleGroups,
  kSuperCodes,
};

// What the lookups and the context reports ask of the main frame: where
// the lists go, the table paths, the log-on, the calendar, the doctor
// password, the openers of the code-table windows, the frame's laboratory
// and its report queue. The program's frame
// answers through frameLookUpHost; a test answers for it.
class LookUpHost {
 public:
  virtual ~LookUpHost() = default;

  // The window the lists are placed against.
  virtual Window* owner() = 0;
  // The program object of the active document window; null when none.
  virtual FormWindow* activeDocument() = 0;
  virtual String tablePath(int tableId, int fromActiveDocument) = 0;
  // One of the tool bar's boxes that show the logged-on doctor.
  virtual int isDoctorBox(Window* w) = 0;
  virtual void logOn() = 0;
  virtual void showCalendar() = 0;
  virtual void notImplemented() = 0;
  virtual void errorBeep() = 0;
  // 1 when the doctor's password was given (or none is needed).
  virtual int checkDoctorPassword(const String& doctorKey, int ask) = 0;
  // Opens the window with its initial record.
  virtual void open(LookUpWindow window, Record& initial) = 0;
  // The name of the laboratory last chosen for the laboratory codes.
  virtual String labName() = 0;
  // The frame's report queue and its Reports/Queries window.
  virtual ReportQueue& reportQueue() = 0;
  virtual void openReportQueryWindow() = 0;
};
