#pragma once

#include "framework/core/List.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"
#include "framework/ui/Navigator.h"

class CheckBox;
class EditDate;
class Table;

// The modal window in which the user confirms how one report job runs: the
// From and To dates of its date parameters, an export file, the copies,
// the printer (from WIN.INI's devices) and the Preview, Beep and Printer
// Setup switches. It is given the job's choices in a record (the report
// queue's option fields) and answers with a new record of the choices.
class PrintOptionsDialog : public Navigator {
 public:
  static constexpr int kConfirmed = 8;
  static constexpr int kCancelled = 1;
  static constexpr int kCommandOk = 11106;
  static constexpr int kCommandCancel = 11107;

  PrintOptionsDialog(Attr& attr, CallBack& callBack);
  ~PrintOptionsDialog() override;

  int isA(ClassType t) override;
  // Shows the record's choices, runs the dialog modally, replaces the
  // record by the answer and returns 8 after OK, 1 otherwise.
  int begModalLookUp(Record& options, List& rows, String& text) override;
  int begModalLookUp(Record& options, List& rows);
  void command(Event& e) override;
  void paintOver(Event& e) override;

  void ok(Event& e);
  void cancel(Event& e);
  void pickFromDate(Event& e);
  void pickToDate(Event& e);

  static Record result;
  static int retCode;

  Table* printerList = nullptr;
  Window* dateGroup = nullptr;
  EditDate* fromEdit = nullptr;
  EditDate* toEdit = nullptr;
  Window* fileEdit = nullptr;
  Window* copiesEdit = nullptr;
  CheckBox* previewBox = nullptr;
  CheckBox* beepBox = nullptr;
  CheckBox* setupBox = nullptr;
  String printerDevice;
  int datesEnabled = 1;

 private:
  void makeControls();
  void fillPrinterList();
  void pickDate(EditDate* edit);

  Vue printers;
  Array printerColumns{1};
};
