/*
 * Builds what the form tests run on: a data folder with an empty patient table, a form whose
 * controls are stored in a Document, and callbacks through which that Document answers and counts
 * the form's events. PatientData reads and writes through fresh views, so a test can compare the
 * table with what the form believes. newForm sets up controls, view and callbacks before it shows
 * the form and gives it a blank record, so even those first events find their answers.
 */
#include "tests/framework_form/FormFixture.h"

#include <cstdio>
#include <iterator>
#include <span>

#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "platform/xbase/TableCreator.h"

namespace {

// Counts one event for the document; yes leaves the handled flag set.
class Receiver : public Object {
 public:
  Receiver(Document* doc, int event, bool yes) : doc(doc), event(event), yes(yes) {}
  // The count is taken whatever the answer, so questions answered yes appear in raised as well.
  void take(Event& e) {
    ++doc->raised[event];
    if (!yes) e.handled = 0;
  }
  Document* doc;
  int event;
  bool yes;
};

// Field takes pointers to members of Object, so a Document member is cast down to that base type.
// The result may only be applied to an object that really is a Document, which is why the fields
// are given doc along with it.
Window* Object::* member(Window* Document::* m) { return static_cast<Window* Object::*>(m); }

}  // namespace

// The arguments are ignored, so all tables share one counter. The first call answers "100" and
// leaves next at 101.
String FormFrame::nextNumber(int, int, int) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", next++);
  return String(text);
}

void PatientData::open() {
  folder = std::make_unique<kvo::test::DataFolder>("kvoform-");
  Qel::doRecordAction = 1;
  path = folder->path("PATIENT");
  // The views refer to columns by position, so this order is fixed: KEY is 0, NAME 1 and CITY 2.
  const xbase::FieldSpec columns[] = {{"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"CITY", 'C', 20, 0}};
  const xbase::TagSpec tags[] = {{"KEY", "KEY", false, false}};
  xbase::createTable(path.c_str(), columns, tags);
}

Vue makeView(std::initializer_list<LinkSpec> links, std::initializer_list<std::string> tables) {
  Vue v;
  List linkList(1);
  for (const LinkSpec& l : links) linkList.insert(new Link(l.recordField, l.flags, l.tableField, l.table, 0));
  v.setLinks(linkList);
  List paths(1);
  for (const std::string& t : tables) paths.insert(new String(t.c_str()));
  v.setDataBases(paths);
  v.body()->indexNumber = 0;
  return v;
}

Vue PatientData::view() {
  constexpr long kChar = Link::linkCharacter;
  return makeView({{0, kChar | Link::linkAutoKey, 0, 0}, {1, kChar | Link::linkRequired, 1, 0}, {2, kChar, 2, 0}},
                  {path});
}

// The empty key makes write draw a number from the frame and put it in record field 0, so each
// call also advances the number the form will give next. The check is an EXPECT because ASSERT
// cannot be used in a function that returns a value.
std::string PatientData::add(const char* name, const char* city) {
  Vue v = view();
  Record rec;
  rec.setString(String(name), 1);
  rec.setString(String(city), 2);
  VueCode code = vcOk;
  int field = -1;
  String key;
  v.write(rec, code, field, key, nullptr);
  EXPECT_EQ(code, vcOk) << "fixture row " << name;
  return rec.getString(0).pText();
}

std::string PatientData::nameOf(const std::string& key) {
  Vue v = view();
  String k(key.c_str());
  int found = 0;
  Record rec = v.seek(k, found);
  return found ? rec.getString(1).pText() : "(none)";
}

// Steps through the table one row at a time. Keys differ between rows, so getting the same record
// back means the step went nowhere and the end is reached: Ann, Bob, Bob again gives 2. An empty
// table starts with a blank record and gives 0, and the limit of 1000 ends a walk that would not
// stop.
int PatientData::rows() {
  Vue v = view();
  Record rec = v.goBeg();
  int n = 0;
  while (!rec.isBlank() && n < 1000) {
    ++n;
    int one = 1;
    Record next = v.goOffSet(rec, one, 1);
    if (next.compare(&rec) == 0) break;
    rec = next;
  }
  return n;
}

void Document::validate(Event& e) {
  // Clearing the flag leaves the decision to the view's own check. Otherwise the form's report
  // shows the box, and its 0 (stay) or 1 (go on) becomes the event's result.
  if (refuseWith == vcOk) {
    e.handled = 0;
    return;
  }
  Record rec = pForm->getRecord();
  e.result = pForm->doSaveRecordReport(rec, refuseWith, refuseField);
}

void Document::add(Event&) {
  ++raised[evDoAdd];
  Record blank;
  pForm->setRecord(blank, 1, 1, 0, 0);
}

void Document::find(Event&) {
  ++raised[evDoFind];
  // The key comes from the control, not from the form's record, so it is what the user has just
  // typed. An unknown key leaves the form as it is.
  String key = pWinKey ? pWinKey->getWindowText() : String();
  int found = 0;
  Vue v = pForm->vue;
  Record rec = v.seek(key, found);
  if (found) pForm->setRecord(rec, 1, 1, 0, 0);
}

void Document::attach(Dialog* form) {
  pForm = form;
  // The form gets a plain pointer and receivers keeps the object, so receivers may be cleared only
  // after the form's callbacks are removed.
  auto on = [&](int event, bool yesAnswer) {
    auto r = std::make_unique<Receiver>(this, event, yesAnswer);
    form->insertCallBack(CallBack(&Receiver::take, r.get(), static_cast<CallBackEvent>(event)));
    receivers.push_back(std::move(r));
  };
  for (int event : yes) on(event, true);
  for (int event : {evShowRecordBegin, evShowRecordEnd, evInitRecord, evPrepareSave, evDoDelete, evDeleted,
                    evDoLookUp, evShowTitle, evShowButtons, evRefresh, evDialogClosing}) {
    on(event, false);
  }
  form->insertCallBack(CallBack(&Document::validate, this, evValidate));
  form->insertCallBack(CallBack(&Document::add, this, evDoAdd));
  form->insertCallBack(CallBack(&Document::find, this, evDoFind));
}

FormTest::FormTest()
    : h([] {
        Attr attr(nullptr, Rect(0, 0, 800, 600), String("KVO"));
        CallBack none;
        return static_cast<Applic*>(new FormFrame(attr, none));
      }) {
  // Runs once the harness is up, with a FormFrame as its window, which is what numbers the rows
  // that add writes.
  data.open();
}

FormTest::~FormTest() = default;

Dialog* FormTest::newForm(unsigned long buttons, bool grid, const std::function<void(Array&)>& more, bool edits) {
  docs.push_back(std::make_unique<Document>());
  doc = docs.back().get();
  const Rect size = formSize.width > 0 ? formSize : Rect(0, 0, 420, grid ? 330 : 200);
  Attr attr(nullptr, size, String("Patient"), 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, Dialog::kMdiStyle);
  CallBack none;
  auto* form = new Dialog(attr, none);
  form->loadButtons(doc->fields, static_cast<long>(buttons));
  // The buttons are made before showButtons arranges them. The value fields join the same array
  // later and are made by the second makeFields.
  form->makeFields(doc->fields);
  form->showButtons(rtRight, 1, 0);
  form->showButtons(rtBottom, 1, 0);
  struct Control {
    const char* label;
    int y;
    int fieldIndex;
    Window* Document::* member;
  };
  const Control controls[] = {{"Key", 12, 0, &Document::pWinKey},
                              {"Name", 40, 1, &Document::pWinName},
                              {"City", 68, 2, &Document::pWinCity}};
  // Without edits the span is empty, so no controls are made and the document's key, name and city
  // pointers stay null.
  for (const Control& c : std::span(controls, edits ? std::size(controls) : 0)) {
    Attr label(nullptr, Rect(10, c.y, 60, 20), String(c.label));
    doc->fields.insert(new Field(label, none, Field::kindNone, 0, ctStatic));
    Attr edit(nullptr, Rect(80, c.y, 160, 20), String());
    doc->fields.insert(new Field(edit, none, Field::kindText, c.fieldIndex, ctEdit, 0, 0, doc,
                                 member(c.member)));
  }
  if (grid) {
    Attr gridAttr(nullptr, Rect(10, 100, 330, 120), String(), 0, static_cast<long>(Table::kTopTitles));
    doc->fields.insert(new Field(gridAttr, none, Field::kindNone, 0, ctTable, 0, 0, doc, member(&Document::pWinGrid)));
  }
  if (more) more(doc->fields);
  // Making the fields stores each new window in the Document member named for it, so the pointers,
  // and the test for pWinGrid below, are good only from here on.
  form->makeFields(doc->fields);
  form->setFields(doc->fields);
  Vue v = data.view();
  form->setVue(v);
  if (doc->pWinGrid) {
    const struct {
      const char* caption;
      int field, width;
    } columns[] = {{"Key", 0, 60}, {"Name", 1, 130}, {"City", 2, 120}};
    for (const auto& c : columns) {
      Attr column(nullptr, Rect(0, 0, c.width, 19), String(c.caption));
      doc->gridColumns.insert(new Field(column, none, static_cast<long>(Field::kindTextAlt), c.field, ClassType(0),
                                        c.field));
    }
    doc->pWinGrid->setVue(v);
    doc->pWinGrid->makeFields(doc->gridColumns);
    doc->pWinGrid->showWindow(1);
  }
  form->setWindowText("Patient");
  // Attached before the first record is shown: with nobody answering evOkEdit the controls would
  // come up disabled.
  doc->attach(form);
  form->showWindow(1);
  Record blank;
  form->setRecord(blank, 1, 1, 0, 0);
  h.pumpPending();
  return form;
}

void FormTest::answerBox(int command) {
  h.answerModal([this, command](Window* w) {
    // The title is noted before the command is posted, while the box still exists.
    boxTitles.push_back(text(w));
    PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  });
}

void FormTest::command(Window* form, int id) {
  Event e(WM_COMMAND, static_cast<WPARAM>(id), 0);
  form->command(e);
}

void FormTest::click(Window* button) {
  // A failing ASSERT leaves only click, so the calling test runs on after it.
  ASSERT_NE(button, nullptr);
  const Rect r = button->getWindowRect();
  h.click(button->hWnd, Point(r.x + r.width / 2, r.y + r.height / 2));
  h.pumpPending();
}

// A missing window reads as "", just like an empty control.
std::string FormTest::text(Window* w) { return w ? w->getWindowText().pText() : ""; }
