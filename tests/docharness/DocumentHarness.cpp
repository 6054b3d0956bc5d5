/*
 * Makes a data directory in a temporary folder, brings up a main window over it, and drives
 * documents as a user would: it finds a form's control by record field, gives it focus, keys and
 * clicks, and answers the boxes that come up. Two queues of answers run side by side, one for
 * framework message boxes through the GuiHarness and one for the data layer's questions through a
 * static callback; both note what they saw in boxes. A document must have gone through watch
 * before isOpen can report on it. The row functions reach the same tables through a new Vue on
 * each call, apart from the documents' own views.
 */
#include "tests/docharness/DocumentHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/shell/MainFrame.h"

#include "framework/core/Date.h"
#include "framework/core/IniFile.h"
#include "framework/core/Iter.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "schema/Catalogue.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace kvo::test {

namespace {

// A column type without a case of its own is linked as characters, so it is read and written as
// text.
long linkType(schema::FieldType type) {
  switch (type) {
    case schema::FieldType::Numeric: return Link::linkNumeric;
    case schema::FieldType::Date: return Link::linkDate;
    case schema::FieldType::Logical: return Link::linkLogical;
    default: return Link::linkCharacter;
  }
}

// A String may hold no text pointer, which becomes an empty string here. Leading blanks stay: "
// AB  " gives "  AB".
std::string trimmed(const String& s) {
  std::string text = s.pText() ? s.pText() : "";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// An answer without a case of its own, kAnswerCancel among them, turns into the cancel command.
int commandOfAnswer(int answer) {
  switch (answer) {
    case Message::kAnswerOk: return Message::kCommandOk;
    case Message::kAnswerYes: return Message::kCommandYes;
    case Message::kAnswerNo: return Message::kCommandNo;
    case Message::kAnswerRetry: return Message::kCommandRetry;
    default: return Message::kCommandCancel;
  }
}

// The first text among a box's controls: its message line.
std::string boxText(Window* box) {
  IterList iter;
  iter.pContainer = &box->childList();
  iter.init(1);
  while (auto* w = static_cast<Window*>(iter.getpObjectPostIterate(1))) {
    if (!w->isA(ctRecess)) continue;
    std::string t = trimmed(w->getWindowText());
    // A recess holding only blanks is passed over, so that it does not end the search ahead of the
    // message.
    if (!t.empty()) return t;
  }
  return std::string();
}

}  // namespace

BoxSeen seenBox(Window* box) { return {trimmed(box->getWindowText()), boxText(box)}; }

// The answerer is a static function without an object, so the harness it serves is kept here. Only
// one harness may live at a time, since start overwrites this pointer and the destructor clears
// it.
DocumentHarness* DocumentHarness::current = nullptr;

DocumentHarness::DocumentHarness() : DocumentHarness(Options()) {}

DocumentHarness::DocumentHarness(const Options& options) { start(options); }

void DocumentHarness::start(const Options& options) {
  Qel::isLoggingDataBase = options.logDataBase ? 1 : 0;
  Qel::isLoggingDataBaseAll = options.logDataBase ? 1 : 0;
  if (options.mainFrame) {
    // The program's frame starts the data layer on its command line's data
    // directory, which must hold the tables by then.
    folder = std::make_unique<DataFolder>("kvodoc-");
    makeTables(options);
    IniFile::setPath(String((folder->folder + "\\KVO.INI").c_str()));
    // argumentPointers point into these strings, so argumentText must stay unchanged from here on.
    // The closing null follows the argv convention and is not counted: argc comes from
    // argumentText and is 3, while there are four pointers.
    argumentText = {"KVORS699.EXE", "/L", folder->folder};
    for (std::string& a : argumentText) argumentPointers.push_back(a.data());
    argumentPointers.push_back(nullptr);
    startProgram();
  } else {
    // The test frame is told its directory after it is built, so here the window can come first
    // and the tables after it.
    h = std::make_unique<GuiHarness>([this] {
      Attr attr(nullptr, Rect(0, 0, 800, 600), String("KVO"));
      CallBack none;
      pFrame = new DocumentTestFrame(attr, none);
      return static_cast<Applic*>(pFrame);
    });
    folder = std::make_unique<DataFolder>("kvodoc-");
    makeTables(options);
    pFrame->setDataDirectory(folder->folder);
  }
  Qel::doRecordAction = 1;
  // Set before the answerer goes in, so that its first question finds the harness. Questions
  // raised earlier, while the tables and the frame are being made, do not reach onQuestion.
  current = this;
  previousAnswerer = Question::setAnswerer(&DocumentHarness::onQuestion);
}

// argc and argv are set within the same function that builds the MainFrame, so they are in place
// when its constructor runs. They point to members of the harness, which lets restartProgram hand
// over the same command line again.
void DocumentHarness::startProgram() {
  h = std::make_unique<GuiHarness>([this] {
    Qel::pQelData->argc = static_cast<std::int16_t>(argumentText.size());
    Qel::pQelData->argv = argumentPointers.data();
    Attr attr(nullptr, Rect(0, 0, 800, 600), String());
    return static_cast<Applic*>(new MainFrame(attr));
  });
}

// The guards belong to windows of the old frame and go first; documents opened before the restart
// then count as not open. The explicit reset takes the old frame down before the new one is built,
// where the assignment in startProgram alone would build the new one first. The folder and its
// rows stay.
void DocumentHarness::restartProgram() {
  guards.clear();
  h.reset();
  startProgram();
}

void DocumentHarness::makeTables(const Options& options) {
  mkdata::DataDirectoryOptions made;
  made.isDemo = options.demo;
  // The demo's today is the day the harness's clock stands at, not the machine's date.
  made.demo.today = mkdata::dayNumber({2024, 3, 15});
  made.demo.patients = options.demoPatients;
  mkdata::EngineStore store;
  mkdata::DataDirectoryReport report;
  const bool ok = mkdata::createDataDirectory(folder->folder, made, store, report);
  // A failure is recorded here but does not stop start, which goes on to the frame.
  EXPECT_TRUE(ok) << report.error;
}

// Each question takes the front of the queue whatever buttons it has, so the answers must be
// queued in the order the questions will come.
int DocumentHarness::onQuestion(const char* text, const char* title, int buttons, int) {
  if (!current) return Question::answerCancel;
  current->boxes.push_back({trimmed(String(title ? title : "")), trimmed(String(text ? text : ""))});
  if (!current->questionAnswers.empty()) {
    const int answer = current->questionAnswers.front();
    current->questionAnswers.pop_front();
    return answer;
  }
  return (buttons & Question::buttonOk) ? Question::answerOk : Question::answerCancel;
}

void DocumentHarness::answerQuestion(int questionAnswer) { questionAnswers.push_back(questionAnswer); }

// The guards and windows go before the folder, so that the tables are still there while the
// windows close. The log switches and the INI path are put back last, which keeps them in force
// during that closing. A question raised then goes to the previous answerer.
DocumentHarness::~DocumentHarness() {
  Question::setAnswerer(previousAnswerer);
  current = nullptr;
  guards.clear();
  h.reset();
  folder.reset();
  // argumentText is filled only for the program's own frame, the one case in which start set the
  // INI path.
  if (!argumentText.empty()) IniFile::setPath(String());
  Qel::isLoggingDataBase = 0;
  Qel::isLoggingDataBaseAll = 0;
}

std::string DocumentHarness::dataDirectory() const { return folder->folder + "\\"; }

void DocumentHarness::placeForPicture(const char* title, int x, int y, int width, int height) {
  h->pumpPending();
  SetWindowTextA(h->applicWindow(), title);
  MoveWindow(h->applicWindow(), x, y, width, height, TRUE);
  h->pumpPending();
}

DocumentHarness::Options DocumentHarness::demoInProgram() {
  Options o;
  o.demo = true;
  o.mainFrame = true;
  return o;
}

// The condition is never met, so the pump runs for its full time and the windows keep handling
// messages. A value of KVO_DOC_SHOW_MS that is not a number counts as 0.
void DocumentHarness::keepOnScreen() {
  const char* ms = std::getenv("KVO_DOC_SHOW_MS");
  h->pumpUntil([] { return false; }, ms ? static_cast<DWORD>(std::atol(ms)) : 5000);
}

void DocumentHarness::keepOnScreenIfAsked() {
  if (std::getenv("KVO_DOC_SHOW_MS")) keepOnScreen();
}

std::string DocumentHarness::tablePath(int tableId) const {
  Window** applic = Qel::pApplic();
  return applic && *applic ? (*applic)->tablePath(tableId, 0).pText() : std::string();
}

void DocumentHarness::watch(DataDocument* doc) {
  guards.emplace_back(doc, std::make_unique<WindowGuard>(doc->pDialog()));
}

// doc is only compared with the stored pointers and never followed, so the pointer of a closed
// document may be passed.
bool DocumentHarness::isOpen(DataDocument* doc) const {
  // A document made later may sit where a closed one was: the latest wins.
  for (auto at = guards.rbegin(); at != guards.rend(); ++at) {
    if (at->first == doc) return at->second->alive();
  }
  return false;
}

// The first match in layout order wins when several fields show the same record field. Grids are
// passed over, and a field with ownRegion set counts only if it is of kindIndex.
Window* DocumentHarness::control(DataDocument* doc, int recordField) {
  for (int i = 0; i < doc->fields.used(); ++i) {
    auto* f = static_cast<Field*>(doc->fields.pObjectAt(i));
    if (!f || !f->pWin || f->fieldIndex != recordField) continue;
    const unsigned long kind = f->kind();
    if (kind == Field::kindNone || kind == 0 || kind == Field::kindGrid) continue;
    if (f->ownRegion && kind != Field::kindIndex) continue;
    return f->pWin;
  }
  return nullptr;
}

std::string DocumentHarness::text(DataDocument* doc, int recordField) {
  Window* w = control(doc, recordField);
  // The marker text keeps a missing control from passing for an empty one in a comparison.
  return w ? trimmed(w->getWindowText()) : std::string("(no control)");
}

// Neither gives the control the focus nor sends keys; typeKeys does both. A failed ASSERT leaves
// only this function, so the calling test runs on.
void DocumentHarness::setText(DataDocument* doc, int recordField, const char* text) {
  Window* w = control(doc, recordField);
  ASSERT_NE(w, nullptr) << "no control for record field " << recordField;
  w->setWindowText(text);
}

void DocumentHarness::focus(DataDocument* doc, int recordField) {
  Window* w = control(doc, recordField);
  ASSERT_NE(w, nullptr) << "no control for record field " << recordField;
  w->setFocus();
  h->pumpPending();
}

void DocumentHarness::typeKeys(DataDocument* doc, int recordField, const char* text) {
  focus(doc, recordField);
  Window* w = control(doc, recordField);
  // The failed ASSERT in focus ended only that function, so a missing control has to be caught
  // again. hWnd is read after the focus has settled, because an Edit being typed in holds the
  // system's edit window there.
  if (!w) return;
  GuiHarness::type(w->hWnd, text);
  h->pumpPending();
}

// Every child counts towards n, whatever its class: n = 2 gives the third child.
Window* DocumentHarness::groupChild(Window* group, int n) {
  IterList iter;
  iter.pContainer = &group->childList();
  iter.init(1);
  int i = 0;
  while (auto* child = static_cast<Window*>(iter.getpObjectPostIterate(1))) {
    if (i++ == n) return child;
  }
  return nullptr;
}

Window* DocumentHarness::button(DataDocument* doc, unsigned long bit) {
  Dialog* d = doc->pDialog();
  // Pairs each bar bit with the Dialog member that holds its window. A bit is matched by equality,
  // so pass one at a time; a bar button without a row here cannot be found by press.
  const struct {
    unsigned long bit;
    Window* Dialog::*member;
  } buttons[] = {{Dialog::kOk, &Dialog::pWinOk},         {Dialog::kCancel, &Dialog::pWinCancel},
                 {Dialog::kSave, &Dialog::pWinSave},     {Dialog::kAdd, &Dialog::pWinAdd},
                 {Dialog::kDelete, &Dialog::pWinDelete}, {Dialog::kCopy, &Dialog::pWinCopy},
                 {Dialog::kMulti, &Dialog::pWinMulti},   {Dialog::kIncomplete, &Dialog::pWinIncomplete},
                 {Dialog::kCorrect, &Dialog::pWinCorrect}, {Dialog::kArchive, &Dialog::pWinArchive},
                 {Dialog::kSend, &Dialog::pWinSend},     {Dialog::kCpp, &Dialog::pWinCpp},
                 {Dialog::kFind, &Dialog::pWinFind},     {Dialog::kFirst, &Dialog::pWinFirst},
                 {Dialog::kPrior, &Dialog::pWinPrior},   {Dialog::kNext, &Dialog::pWinNext},
                 {Dialog::kLast, &Dialog::pWinLast}};
  for (const auto& b : buttons) {
    if (b.bit == bit) return d->*b.member;
  }
  return nullptr;
}

void DocumentHarness::click(Window* w) {
  ASSERT_NE(w, nullptr);
  // Boxes are drawn in the system window of an ancestor: the point goes in
  // that window's client coordinates.
  const Rect own = w->getWindowRect();
  Point p(own.x + own.width / 2, own.y + own.height / 2);
  Window* host = Window::pWindowOf(w->hWnd);
  // Each rectangle is taken relative to its parent, so the corners of the ancestors below the host
  // are added up. A box at 10,20 of 80x30 has its middle at 50,35; inside a parent at 100,200 the
  // point becomes 150,235.
  for (Window* up = w->pParent; up && up != host && host; up = up->pParent) {
    const Rect r = up->getWindowRect();
    p = Point(p.x + r.x, p.y + r.y);
  }
  GuiHarness::click(w->hWnd, p);
  h->pumpPending();
}

void DocumentHarness::press(DataDocument* doc, unsigned long buttonBit) {
  Window* b = button(doc, buttonBit);
  ASSERT_NE(b, nullptr) << "the form has no button " << std::hex << buttonBit;
  click(b);
}

// Calls the form's handler directly instead of posting the message, so the command itself has run
// before the pump deals with what it set off.
void DocumentHarness::command(DataDocument* doc, int commandId) {
  Event e(WM_COMMAND, static_cast<WPARAM>(commandId), 0);
  doc->pDialog()->command(e);
  h->pumpPending();
}

void DocumentHarness::key(int virtualKey, int modifierKey) {
  HWND focused = GetFocus();
  GuiHarness::key(focused, virtualKey, modifierKey);
  h->pumpPending();
}

namespace {

// The index in the form's fields, or -1 for a window that belongs to none of them, such as a
// button of the bar.
int layoutPlace(DataDocument* doc, Window* w) {
  for (int i = 0; i < doc->fields.used(); ++i) {
    auto* f = static_cast<Field*>(doc->fields.pObjectAt(i));
    if (f && f->pWin == w) return i;
  }
  return -1;
}

}  // namespace

// The starting control is left out of the answer. With three fields that Tab visits in the order
// 0, 2, 1, a walk from field 0 gives 2, 1 and ends when the focus is back at 0.
std::vector<int> DocumentHarness::tabWalk(DataDocument* doc) {
  std::vector<int> places;
  Window* first = Qel::pWinFocus;
  // The limit ends a walk that circles among fields without coming back to its start.
  for (int step = 0; step < doc->fields.used(); ++step) {
    key(VK_TAB);
    Window* now = Qel::pWinFocus;
    if (!now || now == first) break;
    const int place = layoutPlace(doc, now);
    if (place < 0) break;
    places.push_back(place);
  }
  return places;
}

// The box is read before its command goes out, since the command may close it. Posting lets this
// callback return first and leaves the command to the message loop.
void DocumentHarness::answer(int messageAnswer) {
  const int commandId = commandOfAnswer(messageAnswer);
  h->answerModal([this, commandId](Window* w) {
    boxes.push_back(seenBox(w));
    PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
  });
}

std::vector<std::string> DocumentHarness::boxTitles() const {
  std::vector<std::string> titles;
  for (const BoxSeen& b : boxes) titles.push_back(b.title);
  return titles;
}

// Column c is linked to record field c, so field numbers in these records are the catalogue's
// column numbers. An unknown table gives a Vue without links or tables.
Vue DocumentHarness::tableView(int tableId, int index) {
  const schema::Table* table = schema::tableById(tableId);
  Vue v;
  if (!table) return v;
  List links(1);
  for (int c = 0; c < static_cast<int>(table->columns.size()); ++c) {
    long flags = linkType(table->columns[c].type);
    if (c == 0) flags |= Link::linkAutoKey;
    links.insert(new Link(c, flags, c, 0, 0));
  }
  v.setLinks(links);
  List paths(1);
  paths.insert(new String(tablePath(tableId).c_str()));
  v.setDataBases(paths);
  v.body()->indexNumber = index;
  return v;
}

std::vector<Record> DocumentHarness::rows(int tableId, int index) {
  std::vector<Record> out;
  Vue v = tableView(tableId, index);
  Record rec = v.goBeg();
  while (!rec.isBlank() && out.size() < 100000) {
    out.push_back(rec);
    // The step wanted goes in and the step made comes back, 0 meaning there was no further row. It
    // is therefore set anew on each turn.
    int one = 1;
    Record next = v.goOffSet(rec, one, 0);
    if (one == 0 || next.isBlank()) break;
    rec = next;
  }
  return out;
}

// Column numbers index the table's columns directly and must lie within them. With column 2 a
// date, the values {0, "A1"} and {2, "20240315"} set the key A1 and put the day number of 15 March
// 2024 in field 2.
std::string DocumentHarness::addRow(int tableId, const std::vector<std::pair<int, std::string>>& values) {
  const schema::Table* table = schema::tableById(tableId);
  if (!table) return std::string();
  Vue v = tableView(tableId, 0);
  Record rec;
  // A given key goes in through the write's key, so that the row is added
  // under it rather than looked for.
  String key;
  for (const auto& [column, value] : values) {
    if (column == 0) {
      key = String(value.c_str());
      continue;
    }
    switch (table->columns[column].type) {
      case schema::FieldType::Date: {
        Date d;
        d.YYYYMMDD(String(value.c_str()));
        rec.setLong(d.dayNumber, column);
        break;
      }
      case schema::FieldType::Numeric:
      case schema::FieldType::Logical:
        // Logicals are read as numbers too, so give "1" or "0"; a word such as "Y" would be stored
        // as 0.
        rec.setLong(std::atol(value.c_str()), column);
        break;
      default:
        rec.setString(String(value.c_str()), column);
    }
  }
  VueCode code = vcOk;
  int field = -1;
  v.write(rec, code, field, key, nullptr);
  EXPECT_EQ(code, vcOk) << "fixture row of table " << tableId;
  // Read from the record after the write, because a key numbered by the write is not known before
  // it.
  return trimmed(rec.getString(0));
}

int DocumentHarness::deleteRow(int tableId, const std::string& key) {
  Vue v = tableView(tableId, 0);
  String k(key.c_str());
  int found = 0;
  Record row = v.seek(k, found);
  // The row from seek may be used only when found is set, so an unknown key ends here with nothing
  // deleted.
  if (!found) return 0;
  int deleted = 0;
  v.del(row, 0, deleted);
  return deleted;
}

std::string DocumentHarness::str(Record& row, int column) { return trimmed(row.getString(column)); }

long DocumentHarness::day(int year, int month, int dayOfMonth) {
  Date d;
  // The arguments change order here: year first for the caller, day first for Date.
  d.setDayMonthYear(dayOfMonth, month, year);
  return d.dayNumber;
}

}  // namespace kvo::test
