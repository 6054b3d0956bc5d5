#pragma once

#include <functional>

#include "app/comms/rules/TransmitSchedule.h"
#include "framework/core/Event.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/core/Time.h"
#include "framework/core/Timer.h"

class FormWindow;
class InboxSweep;
class RasSession;
class Vue;

// The communications station's transmissions: up to four a day on the
// schedule, at the laboratory pick-up times, and whenever any workstation
// asks through the shared SETUP row. A cycle takes the pending doctors
// (DOCTOR.RASPEND) one after the other and runs one dial-up session per
// transmission account over the one RasSession; the caption tells what it
// did last and what comes next. Also the Transmit menu's commands, which
// every workstation has.
class TransmitScheduler : public Object {
 public:
  // Record fields of the frame's DOCTOR view (in the order of its index 3)
  // and of its SETUP flag view.
  static constexpr int kDoctorProvider = 4;
  static constexpr int kDoctorGroup = 5;
  static constexpr int kDoctorPending = 8;
  static constexpr int kDoctorPassword = 10;
  static constexpr int kDoctorNoTransfer = 11;
  // The dial-up password as the row keeps it (read only): with an empty
  // kDoctorPassword it tells a password sealed where it cannot be opened.
  static constexpr int kDoctorStoredPassword = 12;
  static constexpr int kForceTransmission = 7;
  static constexpr int kDoctorOrder = 3;
  static constexpr int kTickMilliseconds = 3000;

  // rasMode.
  enum Mode : int { kIdle = 0, kEnded = 1, kCycle = 2 };

  // The session is made into sessionSlot, the program's one pointer to
  // it, whose owner deletes it.
  TransmitScheduler(Vue& doctorVue, Vue& flagVue, InboxSweep& inboxSweep, RasSession*& sessionSlot);
  ~TransmitScheduler() override;
  TransmitScheduler(const TransmitScheduler&) = delete;
  TransmitScheduler& operator=(const TransmitScheduler&) = delete;

  // What the scheduling asks of the frame. Unset ones do nothing.
  std::function<void(int id, int enable)> enableMenu;
  std::function<void(const String& caption)> setCaption;
  std::function<void()> makeRasDirectory;
  std::function<void()> requestObecForAppointments;
  // The data path as the command line gave it, with its closing "\".
  std::function<String()> dataPath;
  // The SERVICE table's file, whose size spreads the call.
  std::function<String()> serviceFile;

  // The start-up step: 0 when done before, else makes the session (its
  // progress lines to the status bar), listens to it and configures.
  int initRasScheduling(FormWindow* statusBar);
  void configureRas();
  static int isRasServerEnabled();
  static int isScheduleTransmit();
  int isRasRunning(int ask);
  static void setRasRunning(int running);
  int checkRasDataPath();
  void armScheduleTimer();
  static int currentSlot();
  int scheduleDelay(int minutes);
  void readLabTimes();
  void onScheduleTimer(Event& e);
  void markDoctorsForTransmission();
  void nextDoctorTransmission();
  void startDoctorTransmission(const String& account, const String& password);
  void onRasFailed(Event& e);
  void onRasCompleted(Event& e);
  void onRasDialFailed(Event& e);
  void rasStatusLine();

  // Transmit > Start, Stop and Upgrade > Download.
  void forceTransmission();
  void stopRas();
  void forceCodeUpgrade();

  RasSession* session() const { return rasSession; }
  // The caption last composed.
  const String& caption() const { return captionText; }

  Timer scheduleTimer;
  int rasMode = kIdle;
  int isForcedTransmit = 0;
  int isLabRun = 0;
  int isLastFailed = 0;
  int onNextTransmit = 0;
  int onLabTime = 0;
  int noLabTimes = 0;
  int scheduleSlot = 0;
  Time nextTransmitTime;
  Time nextLabTime;
  Time lastTransmitTime;
  Time lastFailTime;
  String rasUser;
  String lastFailedUser;

 private:
  long readForceFlag();
  void writeForceFlag(long value);
  void endCycle();
  void refuseAccount(const String& account);
  static long now();
  void startTimer(int milliseconds);

  Vue& doctorVue;
  Vue& flagVue;
  InboxSweep& inboxSweep;
  RasSession*& rasSession;
  kvo::comms::ScheduleRandom random;
  String captionText;
  int initDone = 0;
};
