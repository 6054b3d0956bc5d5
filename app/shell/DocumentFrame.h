#pragma once

#include "framework/core/Event.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

// What a document asks of the main frame beyond the framework's own window
// questions (table paths, next numbers): the side-bar panel that follows the
// active document, the F9 lookup for the focused field, the logged-on
// doctor, the supervisor guard, the text counters and the eligibility
// request before a patient is written. The main frame derives from it; without
// such a frame (a test frame that does not, or none at all) the answers are
// the harmless ones below.
class DocumentFrame {
 public:
  DocumentFrame();
  virtual ~DocumentFrame() = default;

  // Health, social insurance and insurance policy (subscriber) numbers never
  // go into the database log, whoever writes the patient or the insurance
  // row: called when the frame is built and by every patient document.
  static void hidePrivateColumns();

  // Shows side-bar panel `panel` with button `item` selected.
  virtual void showView(int panel, int item);
  // The status bar's text; repaintNow 1 shows it at once, inside the
  // caller's own work.
  virtual void showStatusText(const String& text, int repaintNow);
  // The lookup (F9) of the focused field of the active document; the event
  // is the form's lookup request.
  virtual void lookUp(Event& e);
  // The logged-on doctor's DOCTOR record; blank when nobody is logged on.
  virtual Record doctorRecord();
  // The site settings' SETUP record (the year-end date among them); blank
  // without the program's frame.
  virtual Record setupRecord();
  // 1 when the supervisor password was given (or none is set).
  virtual int requireSupervisor();
  // A text counter of ODOMETER (chart numbers): the stored value, leaving
  // the next one behind ("A0099" leaves "A0100"), taken under the counter's
  // lock; empty when the counter is blank. ok 0: the counter could not be
  // locked or written, and nothing was taken.
  virtual String takeCounterText(int counter, int& ok);
  // Stores the value the counter gives next; 1 when it was written.
  virtual int storeCounterText(int counter, const String& value);
  // The eligibility request the frame queues for a patient before the
  // patient's record is written; answers the record as it is to be written
  // (its status and eligibility code). Until eligibility requests are sent
  // the record comes back unchanged.
  virtual Record eligibilityRequest(Record& record, int patientKeyField);
  // 1 when the doctor's claims may be changed: an empty key, a doctor
  // without a password, or (the frame's) one accepted during this run;
  // ask non-zero lets the frame ask for the password. Here only the first
  // two count.
  virtual int checkDoctorPassword(const String& doctorKey, int ask);

  // The application window's services, or the harmless default.
  static DocumentFrame& get();
};
