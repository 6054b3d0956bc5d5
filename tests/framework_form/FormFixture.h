#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Frame.h"
#include "framework/data/Vue.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "tests/harness/DataFolder.h"
#include "tests/harness/GuiHarness.h"

// The form's commands, as the menu and the accelerators give them.
constexpr int kFirst = 11001;
constexpr int kPrior = 11002;
constexpr int kNext = 11003;
constexpr int kLast = 11004;
constexpr int kOk = 11106;
constexpr int kCancel = 11107;
constexpr int kSave = 11108;
constexpr int kDelete = 11110;

// The main frame as far as the form needs it: new keys are numbered from 100.
class FormFrame : public Frame {
 public:
  FormFrame(Attr& attr, CallBack& callBack) : Frame(attr, callBack) {}
  String nextNumber(int, int, int) override;
  long next = 100;
};

// One link of a test view: record field, link flags, table column, table.
struct LinkSpec {
  int recordField;
  long flags;
  int tableField;
  int table;
};

// A view over the tables at the paths given, in order, joined by the links;
// ordered by index 0.
Vue makeView(std::initializer_list<LinkSpec> links, std::initializer_list<std::string> tables);

// A data directory of its own with the patient table PATIENT: KEY (C 10,
// numbered), NAME (C 20, required), CITY (C 20); tag KEY.
class PatientData {
 public:
  PatientData() = default;
  // Makes the folder and the table and starts the data layer on them.
  void open();
  PatientData(const PatientData&) = delete;
  PatientData& operator=(const PatientData&) = delete;

  // The view over the table: record fields 0 KEY, 1 NAME, 2 CITY.
  Vue view();
  // Writes a patient through a view of its own; answers its key.
  std::string add(const char* name, const char* city);
  // The name stored for a key; "(none)" when the row is missing.
  std::string nameOf(const std::string& key);
  int rows();

  std::string path;
  std::unique_ptr<kvo::test::DataFolder> folder;
};

// What the document behind a form answers and what it was told: every
// question event it is registered for, and a count of each event.
class Document : public Object {
 public:
  void validate(Event& e);
  void add(Event& e);
  void find(Event& e);

  // Registers the document on the form: the questions it answers yes to,
  // evSaved (yes), evValidate, evDoAdd and evDoFind, and counters for the
  // notifications.
  void attach(Dialog* form);

  Dialog* pForm = nullptr;
  Window* pWinKey = nullptr;
  Window* pWinName = nullptr;
  Window* pWinCity = nullptr;
  Window* pWinGrid = nullptr;
  std::map<int, int> raised;
  // Questions answered with a set handled flag.
  std::vector<int> yes = {evOkEdit, evOkSave, evSaved};
  // A set code makes evValidate refuse the record through the form's report.
  VueCode refuseWith = vcOk;
  int refuseField = 1;
  Array fields{1};
  Array gridColumns{1};
  std::vector<std::unique_ptr<Object>> receivers;
};

// The framework with an MDI frame, the patient table and a form over it.
class FormTest : public ::testing::Test {
 protected:
  FormTest();
  ~FormTest() override;

  // A form with the button set, fields for KEY, NAME and CITY (unless the
  // form is to show no values of its own), the fields that more adds
  // (before the form takes the array) and a grid below when asked; its
  // document attached.
  Dialog* newForm(unsigned long buttons = Dialog::kDataDocument, bool grid = false,
                  const std::function<void(Array&)>& more = {}, bool edits = true);
  // Answers the next message box with the command of one of its buttons,
  // noting its title.
  void answerBox(int command);
  // The title of the last message box answered; "(none)" before the first.
  std::string lastBoxTitle() const { return boxTitles.empty() ? "(none)" : boxTitles.back(); }
  // Gives the form a menu or accelerator command. The frame routes these to
  // the window that has the system's focus, which every program on the same
  // desktop competes for (other tests run beside this one), so the tests
  // hand the command to the form itself.
  static void command(Window* form, int id);
  // Presses a bar button as the mouse does.
  void click(Window* button);
  // The text a control shows.
  static std::string text(Window* w);
  static void type(Window* w, const char* text) { w->setWindowText(text); }

  // The size newForm gives a form; empty for the usual 420 wide, 200 high
  // (330 with a grid).
  Rect formSize;

  // Declared before the harness, so that the windows go first.
  PatientData data;
  std::vector<std::unique_ptr<Document>> docs;
  std::vector<std::string> boxTitles;
  kvo::test::GuiHarness h;
  Document* doc = nullptr;
};
