#pragma once

#include <windows.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/documents/DataDocument.h"
#include "framework/core/Record.h"
#include "framework/ui/Dialog.h"
#include "tests/docharness/DocumentTestFrame.h"
#include "tests/harness/DataFolder.h"
#include "tests/harness/GuiHarness.h"

namespace kvo::test {

// One message box the document showed, as the user saw it.
struct BoxSeen {
  std::string title;
  std::string text;
};

// The title and the message of a framework message box as it comes up.
BoxSeen seenBox(Window* box);

// Runs the program's documents in the test process: a DocumentTestFrame as
// the main frame, a data directory made from the catalogue (optionally with
// the demo practice) in a temporary folder, input to the documents' fields,
// buttons and keys, message boxes answered from a script, and the tables
// read and written around the test. The framework clock stands at
// 15 March 2024 09:00.
class DocumentHarness {
 public:
  struct Options {
    bool demo = false;
    int demoPatients = 40;
    // The database log of every write and delete (LOG\LOG.TXT of the data
    // directory), as the command line's logging switches give it.
    bool logDataBase = false;
    // The program's own MainFrame (started with "/L <data directory>" and a
    // KVO.INI of its own) in place of the test frame; frame() is then not
    // available. For pictures of documents inside the program.
    bool mainFrame = false;
  };
  // The data directory's own folder, with a trailing backslash.
  std::string dataDirectory() const;
  DocumentHarness();
  explicit DocumentHarness(const Options& options);
  DocumentHarness(const DocumentHarness&) = delete;
  DocumentHarness& operator=(const DocumentHarness&) = delete;
  ~DocumentHarness();

  GuiHarness& gui() { return *h; }
  DocumentTestFrame& frame() { return *pFrame; }
  // The path of a table of the data directory (no extension).
  std::string tablePath(int tableId) const;

  // For the pictures the shots' scripts take of disabled tests: titles the
  // frame (the script finds it by its title) and places it; then keeps the
  // screen up for KVO_DOC_SHOW_MS milliseconds (5 s by default).
  void placeForPicture(const char* title, int x = 0, int y = 0, int width = 800, int height = 560);
  void keepOnScreen();
  // The same for the picture tests, which run by default: the screen stays
  // up only when KVO_DOC_SHOW_MS asks for it.
  void keepOnScreenIfAsked();
  // The demo practice inside the program's own frame.
  static Options demoInProgram();
  // Closes the program's own frame and starts it again on the same data
  // directory (only with Options::mainFrame).
  void restartProgram();

  // Constructs a document (the document's own constructor runs
  // initDocument) and lets its window settle.
  template <class Doc, class... Args>
  Doc* open(Args&&... args) {
    auto* doc = new Doc(std::forward<Args>(args)...);
    watch(doc);
    h->pumpPending();
    return doc;
  }
  // The document opened through open() is still open (its window was not
  // closed).
  bool isOpen(DataDocument* doc) const;

  // The control that shows a record field of the document's form; null
  // when none does.
  static Window* control(DataDocument* doc, int recordField);
  // The text the control of a record field shows.
  static std::string text(DataDocument* doc, int recordField);
  // Puts a text into the control of a record field, as if typed there.
  void setText(DataDocument* doc, int recordField, const char* text);
  // Types the characters into the control of a record field, key by key
  // through the system, after giving it the focus.
  void typeKeys(DataDocument* doc, int recordField, const char* text);
  // Gives the control of a record field the focus.
  void focus(DataDocument* doc, int recordField);
  // Presses a button of the form's bar (a Dialog button bit) as the mouse
  // does; a button the form does not have fails the test.
  void press(DataDocument* doc, unsigned long buttonBit);
  // Clicks a control (a radio button, a check box) in its middle.
  void click(Window* w);
  // The n-th control of a group (a radio of a radio group), from 0; null
  // past its last.
  static Window* groupChild(Window* group, int n);
  // A menu or accelerator command given to the document's form.
  void command(DataDocument* doc, int commandId);
  // A key pressed in the focused control of the document.
  void key(int virtualKey, int modifierKey = 0);
  // Walks the form with Tab from the focused control to the end of its
  // fields (the bar's buttons, or back where it began) and answers, for
  // each control the focus came to, the place of its field in the form's
  // layout (the order in which the form lists its fields).
  std::vector<int> tabWalk(DataDocument* doc);
  // The button window of a bar button bit; null when the form has none.
  static Window* button(DataDocument* doc, unsigned long buttonBit);

  // Answers the next framework message box with one of its answers
  // (Message::kAnswerOk, kAnswerYes, kAnswerNo, kAnswerRetry,
  // kAnswerCancel); each box answered is noted in boxes.
  void answer(int messageAnswer);
  int answersLeft() const { return h->modalAnswersLeft(); }
  // Answers the data layer's next question (a delete rule's notice, a lock
  // that cannot be taken) with one of the same answers; without one queued
  // a question with OK is answered OK, any other Cancel. Its box lands in
  // boxes too.
  void answerQuestion(int questionAnswer);
  std::vector<BoxSeen> boxes;
  // The titles of the boxes seen, in order.
  std::vector<std::string> boxTitles() const;

  // The rows of a table in its index (0 by default); every column linked
  // in its position, texts trimmed of trailing blanks; dates and logicals
  // as numbers (day numbers, 0 and 1).
  std::vector<Record> rows(int tableId, int index = 0);
  // A row written through a view of all the table's columns: texts by
  // column; numeric, logical and date columns from their text (dates as
  // YYYYMMDD). An empty key column is numbered by counter 0. Answers the
  // key.
  std::string addRow(int tableId, const std::vector<std::pair<int, std::string>>& values);
  // Deletes the row of a key through a view of its own (another
  // workstation's delete, say); 1 when a row went.
  int deleteRow(int tableId, const std::string& key);
  // The column's text in a row, trimmed.
  static std::string str(Record& row, int column);

  // The framework's day number of a date.
  static long day(int year, int month, int day);

 private:
  void start(const Options& options);
  void startProgram();
  void watch(DataDocument* doc);
  void makeTables(const Options& options);
  Vue tableView(int tableId, int index);

  // The data directory is declared first, so that the windows go before it.
  std::unique_ptr<DataFolder> folder;
  std::unique_ptr<GuiHarness> h;
  std::vector<std::pair<DataDocument*, std::unique_ptr<WindowGuard>>> guards;
  std::deque<int> questionAnswers;
  std::vector<std::string> argumentText;
  std::vector<char*> argumentPointers;
  static int onQuestion(const char* text, const char* title, int buttons, int icon);
  static DocumentHarness* current;
  Question::Answerer previousAnswerer = nullptr;
  DocumentTestFrame* pFrame = nullptr;
};

}  // namespace kvo::test
