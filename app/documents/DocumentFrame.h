#pragma once

#include "framework/core/Event.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

class AccountChanges;
class ReportQueue;
class Window;

// What a document asks of the main frame beyond the framework's own window
// questions (table paths, next numbers): the side-bar panel that follows the
// active document, the F9 lookup for the focused field, the logged-on
// doctor and their hours, the supervisor guard, the text counters, the
// eligibility request before a patient is written, the openers of other
// documents, the accounts that follow a changed claim or payment and the
// report queue. The main frame derives from it; without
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
  // A shown document came to the front: the menu items and keys that act
  // on the active document (Save, the record moves, Window > Close Active
  // and its Ctrl+F4, ...) work, whether or not it has a side-bar panel.
  virtual void documentActivated();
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
  // The supervisor's password checked against the stored value (blank:
  // accepted at once); force 1 asks even when it was accepted before in this
  // run. 1 = accepted, and remembered until a log-off or a refusal.
  virtual int checkSupervisorPassword(const String& stored, int force);
  // The supervisor's acceptance is withdrawn: the next guarded function asks.
  virtual void supervisorLogOff();
  // 1 when a doctor is logged on; otherwise "No Doctor is logged on" and 0.
  virtual int requireDoctorLogon();
  // Re-indexes every table and, when that finished, stores today as the
  // last re-index date; 1 when it did.
  virtual int reindexAll();
  // A text counter of ODOMETER (chart numbers): the stored value, leaving
  // the next one behind ("A0099" leaves "A0100"), taken under the counter's
  // lock; empty when the counter is blank. ok 0: the counter could not be
  // locked or written, and nothing was taken.
  virtual String takeCounterText(int counter, int& ok);
  // Stores the value the counter gives next; 1 when it was written.
  virtual int storeCounterText(int counter, const String& value);
  // The eligibility request the frame queues for a patient before the
  // patient's record is written; answers the record as it is to be written
  // (its status and eligibility code). Without the program's frame the
  // record comes back unchanged.
  virtual Record eligibilityRequest(Record& record, int patientKeyField);
  // 1 when the doctor's claims may be changed: an empty key, a doctor
  // without a password, or (the frame's) one accepted during this run;
  // ask non-zero lets the frame ask for the password. Here only the first
  // two count.
  virtual int checkDoctorPassword(const String& doctorKey, int ask);

  // Opens a document of the type through the frame's openers, so that its
  // guard, its reuse rule and the carried patient always apply; first,
  // second and record are what it is built with, and reuse is read where
  // the caller decides it. Nothing opens without the program's frame.
  virtual void openDocument(int typeId, Record& record, int first = 0, int second = 0, int reuse = 0);
  // The DOCTHOUR row of the doctor with the provider number (blank when
  // none); the logged-on doctor's is kept and read again only with reload.
  virtual Record doctorHoursRecord(const String& providerNumber, int reload);
  // Where written claims and payments go for the accounts; null when no
  // payment applier runs.
  virtual AccountChanges* accountChanges();
  // The frame's report queue; an idle one without the program's frame.
  virtual ReportQueue& reportQueue();
  // 1 when the supervisor password was given during this run.
  virtual int isSupervisorAccepted();
  // One of the tool bar's boxes that show the logged-on doctor.
  virtual int isDoctorBox(Window* w);
  // The Log On command, the calendar and "Not implemented yet".
  virtual void askLogOn();
  virtual void showCalendar();
  virtual void notImplemented();
  // The laboratory last chosen for the laboratory codes.
  virtual String labName();
  // Starts or stops the periodic refresh of the documents as this
  // workstation's settings say.
  virtual void startRefreshTimer();
  // The site settings are read again, and the card reader reopened from
  // them, at the next idle call.
  virtual void reloadSetup();
  // The communications settings changed: the station starts or stops its
  // schedule as they now say.
  virtual void configureRas();
  // Today's day access code; empty without the program's frame or when the
  // installation has none.
  virtual String dayAccessCode();
  // The logged-on doctor's laboratory becomes the chosen row of the
  // doctor's laboratories (key, account, name, code table and plug-in in
  // fields 4, 5, 8, 10 and 11), for the next requisitions.
  virtual void takeLaboratory(Record& chosen);
  // The report scratch table RPTDUMP, through the frame's view of it: the
  // rows dated before today go (from the first, up to the first row of
  // today); a row (field n = column n, an empty key numbered anew) is
  // appended, 1 when it was written.
  virtual void purgeReportDump();
  virtual int writeReportDump(Record& row);

  // The application window's services, or the harmless default.
  static DocumentFrame& get();
};
