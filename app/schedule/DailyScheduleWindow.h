#pragma once

#include <cstdint>

#include "app/documents/DataDocument.h"
#include "framework/core/Date.h"
#include "framework/core/Record.h"
#include "framework/core/Timer.h"

// What the two daily schedule views have in common: one doctor's day,
// chosen with the date edit (F9: the calendar), the doctor edit (F9: the
// doctors' names) and the press-and-hold doctor stepper; the day and the
// doctor spelled out at the top; the doctor's note of the day behind the
// "Daily Notes" button, whose caption turns blue when the note has text;
// Add books an appointment. The views keep their date and doctor in step
// with the other open schedule views. The form record is the day's note
// row (a placeholder key while the day has none).
class DailyScheduleWindow : public DataDocument {
 public:
  // The note row's fields, as the form links them.
  static constexpr int kNoteKey = 0;
  static constexpr int kNoteDoctor = 1;
  static constexpr int kNoteDate = 2;
  static constexpr int kNoteText = 3;
  static constexpr const char* kNewNoteKey = "9999999999";
  // Stepper timing: the first repeat after the press, then each next one.
  static constexpr int kFirstRepeat = 600;
  static constexpr int kNextRepeat = 100;
  // The grid: framed, titled on top, selected by whole rows.
  static constexpr unsigned long kGridStyle = 0xC8000000UL;

  DailyScheduleWindow(int typeId, int titleId, int sideBarItem, Record& initial, int hidden);
  ~DailyScheduleWindow() override;

  void syncSchedule(int reset) override;
  Date scheduleDate() override;
  Record scheduleDoctor() override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void doctorChanged() override;
  void onActivate(Event& e) override;
  void add(Event& e) override;
  void paintHeader(Event& e) override;
  void layoutGrid() override;
  Rect gridInsets() override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeLinks(List& links) override;
  // The grid's source: the shown doctor's appointments of the shown day
  // with their patients, in start order.
  void gridNodeRecord(Record& node, int& fragment) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridLinks(List& links) override;

  // The day's note: read for the shown doctor and date; edited in a note
  // pad and written when the pad closes; the button's indicator set from
  // the Note control (fromNote) or from the record.
  void loadDayNote();
  void editDayNote();
  void showNoteIndicator(int fromNote, Record& record);

  // The stepper's press, release and repeat; one step to the next or the
  // previous doctor.
  void stepperDown(Event& e);
  void stepperUp(Event& e);
  void stepperTick(Event& e);
  void stepDoctor();
  void dateEdited(Event& e);
  void notesClicked(Event& e);

  // 1 while the stepper is held.
  int isRepeating() const { return repeat.active != 0; }
  // The shown doctor's provider number.
  String provider();
  // The doctor's name as the views show it: surname, comma, first initial;
  // empty without a surname.
  String doctorName();

  Window* dateEdit = nullptr;
  Window* doctorEdit = nullptr;
  Window* stepper = nullptr;
  Window* notesButton = nullptr;
  Window* noteText = nullptr;
  Record doctor;

 protected:
  // The common controls at the top and the hidden note; dateWidth is the
  // width of the date's frame.
  void makeDayFields(Array& fields, int dateWidth);
  // The grid, after the view's own controls.
  void addGrid(Array& fields);
  // The end of every view's construction: the window placed (width 0: as
  // wide as the MDI client), the handlers bound and the date and doctor
  // taken over.
  void finishConstruction(int width);
  // The shown doctor becomes d: captions (telling the other views) and the
  // day shown again.
  void adoptDoctor(Record& d);
  // The caption and the doctor edit for the shown doctor; then the other
  // views are told.
  void showDoctorCaptions();
  void repaintHeader();
  // The shown day or doctor changed: the view shows that day.
  virtual void showDay() = 0;

  int viewType;
  int title;
  std::int16_t stepDirection = 0;
  long handledDay = Date::kBlank;
  Timer repeat;
};
