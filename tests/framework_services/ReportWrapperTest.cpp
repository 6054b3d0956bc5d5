// The report engine wrapper over the real engine KVOR3600.DLL and a small demo
// practice that KVODATA.EXE writes into a temporary data directory.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Qel.h"
#include "framework/core/View.h"
#include "framework/services/ReportBeep.h"
#include "framework/services/ReportWrapper.h"
#include "framework/ui/Box.h"
#include "framework/ui/Message.h"
#include "platform/report/engine/ReportEngineApi.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;
namespace fs = std::filesystem;

namespace {

// A missing file reads as an empty string, which callers rely on instead of an error. Binary mode
// keeps the \r\n line ends that some tests search for.
std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

std::string exeFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  return fs::path(path).parent_path().string();
}

// The repository's folders, from the stream fixtures' path that the build passes in.
std::string expectedFolder() { return (fs::path(KVO_STREAM_DATA).parent_path() / "report-wrapper").string(); }
std::string templateFolder() {
  return (fs::path(KVO_STREAM_DATA).parent_path().parent_path().parent_path() / "platform" / "report" / "templates")
      .string();
}

// The print date is the engine's own clock: it is blanked before comparing.
std::string withoutPrintDate(std::string text) {
  return std::regex_replace(text, std::regex("Printed [0-9]{2}-[A-Z]{3}-[0-9]{4}"), "Printed DD-MMM-YYYY");
}

// Succeeds only if the program ends with exit code 0. One still running after 60 seconds reports
// STILL_ACTIVE (259), which is not 0 and so counts as a failure too.
bool runProgram(const std::string& commandLine) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcess takes a writable command line, so it gets a copy instead of the caller's
  // constant string.
  std::string line = commandLine;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
    return false;
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code == 0;
}

// Test templates over the demo tables: formula fields and selections to look at.
const char* kParameterTemplate = R"(REPORT "Parameters"
PAGE LENGTH 60 WIDTH 80
TABLE PATIENT LOCATION "C:\OLD\PATIENT.DBF"
TABLE DOCTOR LOCATION "DOCTOR.DBF"
LINK {PATIENT.DOCTORKEY} TO {DOCTOR.KEY}
FORMULA param1 = ''
FORMULA param2 = ''
FORMULA param3 = 'stored'
SELECT {PATIENT.SURNAME} >= {@param1} and {PATIENT.SURNAME} <> {@param2} and {PATIENT.SURNAME} <> {@param2}
BAND REPORTHEADER
  LINE AT 1 "1=" + {@param1}
  LINE AT 1 "2=" + {@param2}
  LINE AT 1 "3=" + {@param3}
END
BAND REPORTFOOTER
  LINE AT 1 "count=" + ToText(Count())
END
)";

// Has a formula field but no SELECT line, so that a test can tell whether a parameter reaches
// param1 when there is no selection to fill: the header then shows "1=kept" or the given value.
const char* kNoSelectionTemplate = R"(REPORT "No selection"
TABLE PATIENT LOCATION "PATIENT.DBF"
FORMULA param1 = 'kept'
BAND REPORTHEADER
  LINE AT 1 "1=" + {@param1}
END
BAND REPORTFOOTER
  LINE AT 1 "count=" + ToText(Count())
END
)";

// One demo data directory for the whole run, with the example templates and
// the test templates in its RPT folder.
class DemoData {
 public:
  // The first test to call this pays for building the data; later tests share it, and it is
  // removed when the process ends.
  static DemoData& get() {
    static DemoData d;
    return d;
  }
  ~DemoData() {
    // The error_code form of remove_all reports a failure, such as a file still in use, without
    // throwing out of the destructor.
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
  }
  std::string root;  // holds the data directory and the empty folder
  std::string data;
  std::string empty;
  // Empty while the data is usable. The constructor stores its failure here instead of throwing,
  // and SetUp then fails each test with this text.
  std::string problem;

 private:
  DemoData() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    // The process id keeps test programs that run at the same time in separate folders. A folder
    // left by an earlier process with the same id is removed first.
    root = (fs::path(temp) / ("kvo-report-wrapper-" + std::to_string(GetCurrentProcessId()))).string();
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root);
    data = root + "\\DATA";
    empty = root + "\\EMPTY";
    fs::create_directories(empty);
    const std::string kvodata = exeFolder() + "\\KVODATA.EXE";
    if (!fs::exists(kvodata)) {
      problem = "KVODATA.EXE is not built next to the test";
      return;
    }
    // Patient count and date are fixed because the exports are compared with stored files, so the
    // practice must come out the same on any day.
    if (!runProgram("\"" + kvodata + "\" \"" + data + "\" --patients 12 --today 20260315")) {
      problem = "KVODATA.EXE did not write the demo practice";
      return;
    }
    for (const char* name : {"PATLIST", "CLAIMDR"})
      fs::copy_file(templateFolder() + "\\" + name + ".RPT", data + "\\RPT\\" + name + ".RPT", ec);
    writeFile(data + "\\RPT\\PARAMS.RPT", kParameterTemplate);
    writeFile(data + "\\RPT\\NOSEL.RPT", kNoSelectionTemplate);
    // A template outside the RPT folder, reachable only through a path in the name.
    fs::copy_file(templateFolder() + "\\PATLIST.RPT", data + "\\OUTSIDE.RPT", ec);
  }
};

// Counts the wrapper's events; may destroy the wrapper when the run is done.
struct Listener : Object {
  // Counts first, then may destroy the wrapper from inside its own evReportDone callback.
  // ReportWrapper therefore must not touch its members after it has raised that event.
  void done(Event&) {
    ++doneCount;
    if (owned) owned.reset();
  }
  void preview(Event&) { ++previewCount; }
  void progress(Event&) { ++progressCount; }
  int doneCount = 0;
  int previewCount = 0;
  int progressCount = 0;
  // Set only by a test that hands the wrapper over to the listener; otherwise null, and done()
  // just counts.
  std::unique_ptr<ReportWrapper> owned;
};

struct BoxSeen {
  std::string title;
  std::string text;
};

// Global because ReportBeep::pSound is a plain function pointer and cannot carry a test object
// along. SetUp sets it back to zero.
int beepCount = 0;
void countBeep() { ++beepCount; }

class ReportWrapperTest : public ::testing::Test {
 protected:
  // The settings changed here are static members shared by the whole process, so each test starts
  // by putting them into a known state. GTEST_FAIL returns at once, and the test body is then not
  // run.
  void SetUp() override {
    DemoData& d = DemoData::get();
    if (!d.problem.empty()) GTEST_FAIL() << d.problem;
    *Qel::pStringData = String(d.data.c_str());
    Qel::wordExport = 0;
    ReportWrapper::libraryFolder = String();
    beepCount = 0;
    savedSound = ReportBeep::pSound;
    ReportBeep::pSound = &countBeep;
    // Queued before any run, because an error box is modal and would otherwise wait for an answer
    // inside the call that shows it.
    answerBoxes(4);
  }
  // Boxes are answered with OK and remembered.
  void answerBoxes(int count) {
    // Each queued answer serves one box. It records the title and the text of the last child that
    // is not a push button and has text; tests then look at boxes to see which errors were shown,
    // or that there were none.
    for (int i = 0; i < count; ++i) {
      h.answerModal([this](Window* w) {
        BoxSeen box;
        char title[256] = {};
        GetWindowTextA(w->hWnd, title, sizeof title);
        box.title = title;
        for (Window* child : ::Box::windowsOf(w->children))
          if (!child->isA(ctPushButton) && child->getWindowText().length()) box.text = child->getWindowText().pText();
        boxes.push_back(box);
        // Posted, not sent, so the OK command is handled by the message loop after this function
        // has returned.
        PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(Message::kCommandOk, 0), 0);
      });
    }
  }
  void TearDown() override {
    Qel::wordExport = 0;
    ReportWrapper::libraryFolder = String();
    // Lets a beep that is still going run out while countBeep is installed; it outlives its
    // wrapper, and restoring pSound earlier would make it use the real sound.
    h.advanceClock(3000);
    ReportBeep::pSound = savedSound;
  }

  void listen(ReportWrapper& w) {
    CallBack done(&Listener::done, &listener, evReportDone);
    CallBack preview(&Listener::preview, &listener, evReportPreview);
    CallBack progress(&Listener::progress, &listener, evReportProgress);
    w.insertCallBack(done);
    w.insertCallBack(preview);
    w.insertCallBack(progress);
  }

  // Registers the listener and starts the report. For a second report on the same wrapper use
  // start(), since the callbacks are already in place.
  void run(ReportWrapper& w, const char* name, const std::vector<std::string>& parameters, const std::string& file,
           Window* preview = nullptr, const char* printer = "", int printerSetup = 0, int query = 0, int beep = 0) {
    listen(w);
    start(w, name, parameters, file, preview, printer, printerSetup, query, beep);
  }
  void start(ReportWrapper& w, const char* name, const std::vector<std::string>& parameters, const std::string& file,
             Window* preview = nullptr, const char* printer = "", int printerSetup = 0, int query = 0, int beep = 0) {
    // These strings live only until this call returns, while the run itself goes on from the poll
    // timer.
    String n(name), title("Test report"), exportFile(file.c_str()), printerText(printer);
    Array list;
    for (const std::string& p : parameters) list.insert(new String(p.c_str()));
    w.initialize(n, title, list, exportFile, printerText, preview, printerSetup, query, beep);
  }

  // Ticks the poll timer until the run is done or shown (or a second has gone).
  void pollUntilOver() {
    // Ten ticks of 100 ms make up the second. Counts left from an earlier run end the loop at
    // once, so clear the listener before a run that has to be waited for. The loop reports no
    // timeout itself; the checks on the counts do that.
    for (int i = 0; i < 10 && !listener.doneCount && !listener.previewCount; ++i) {
      h.advanceClock(100);
      h.pumpPending();
    }
  }

  // Lies beside the data directory, under the root that DemoData deletes at the end.
  std::string outputPath(const std::string& name) { return DemoData::get().root + "\\" + name; }

  GuiHarness h;
  Listener listener;
  void (*savedSound)() = nullptr;
  std::vector<BoxSeen> boxes;
};

// Runs each report to a file and compares the whole text with a stored one. The stored files bear
// the output's name, so the text and CSV forms of one template each have their own.
TEST_F(ReportWrapperTest, ExportsMatchTheExpectedFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> parameters;
    const char* file;
  };
  // The first name has trailing blanks and must still find PATLIST.RPT.
  const Case cases[] = {
      {"PATLIST  ", {}, "PATLIST.TXT"},
      {"PATLIST", {"M"}, "PATLIST-M.CSV"},
      {"CLAIMDR", {"20260101", "20260228"}, "CLAIMDR.TXT"},
      {"CLAIMDR", {}, "CLAIMDR.CSV"},
  };
  // With KVO_UPDATE_EXPECTED set, each output replaces its stored file just before the comparison,
  // which then compares the output with itself. Look through the changed files before keeping
  // them.
  const bool update = std::getenv("KVO_UPDATE_EXPECTED") != nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Clears the counts of the previous case, which would otherwise end pollUntilOver before this
    // report is done.
    listener = Listener();
    const std::string out = outputPath(c.file);
    // Removes an output from before, so that a run that writes nothing cannot pass on old text.
    fs::remove(out);
    ReportWrapper w;
    run(w, c.name, c.parameters, out);
    pollUntilOver();
    EXPECT_EQ(listener.doneCount, 1);
    EXPECT_EQ(listener.previewCount, 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(w.job, 0) << "the job is closed once it ended";
    // Another second of ticks shows that polling has stopped and the event does not come again.
    h.advanceClock(1000);
    EXPECT_EQ(listener.doneCount, 1) << "the end is told once";
    const std::string actual = withoutPrintDate(readFile(out));
    // Must stay an ASSERT ahead of the update: it leaves the test before an empty output could
    // overwrite a stored file.
    ASSERT_FALSE(actual.empty());
    const std::string expected = expectedFolder() + "/" + c.file;
    if (update) writeFile(expected, actual);
    EXPECT_EQ(actual, readFile(expected));
  }
}

// Turns each run of blanks, line ends and form feeds into one space and drops those at both ends:
// "  A \t B\r\n" becomes "A B". Leading blanks vanish because nothing is added while the result is
// empty.
std::string singleSpaced(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\f';
    if (blank || c == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Gives the Unix form of a Windows path under Wine, or "" elsewhere: wine_get_unix_file_name is
// found only in Wine's kernel32. The path is widened byte by byte, which holds for ASCII names.
std::string unixPath(const std::string& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  std::wstring wide(path.begin(), path.end());
  char* unix = toUnix(wide.c_str());
  if (!unix) return "";
  std::string result = unix;
  // Wine allocates the returned name on the process heap and leaves it to the caller to free.
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

// Works in two stages. The end of the run, the file and its %PDF- header are checked everywhere;
// the text only under Wine with pdftotext installed. Without those the test is reported as
// skipped, although the first stage has run.
TEST_F(ReportWrapperTest, PdfExportHoldsTheReportsLines) {
  const std::string pdf = outputPath("CLAIMDR.PDF");
  ReportWrapper w;
  run(w, "CLAIMDR", {"20260101", "20260228"}, pdf);
  pollUntilOver();
  ASSERT_EQ(listener.doneCount, 1);
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
  // Z: is the drive on which Wine shows the Unix root.
  if (unixPath(pdf).empty() || !fs::exists("Z:\\usr\\bin\\pdftotext"))
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text is not checked";
  const std::string in = unixPath(pdf);
  const std::string command = "start /wait /unix /usr/bin/pdftotext -layout \"" + in + "\" \"" + in + ".txt\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // start /wait does not wait for a Unix program: the text is whole once
  // its last page's form feed is written.
  std::string text;
  // Waits up to 1200 times 50 ms, one minute, in real time, because the harness's clock does not
  // drive an outside program. If the form feed never comes, the searches below fail on the
  // incomplete text.
  for (int i = 0; i < 1200 && (text.empty() || text.back() != '\f'); ++i) {
    text = readFile(pdf + ".txt");
    if (text.empty() || text.back() != '\f') Sleep(50);
  }
  // pdftotext lays the columns out by its own measure: blanks are compared as one.
  const std::string pdfText = singleSpaced(text);
  std::istringstream lines(readFile(expectedFolder() + "/CLAIMDR.TXT"));
  std::string line;
  int checked = 0;
  while (std::getline(lines, line)) {
    const std::string words = singleSpaced(line);
    // Lines with the print date are left out, as that date changes from day to day.
    if (words.empty() || words.find("Printed") != std::string::npos) continue;
    EXPECT_NE(pdfText.find(words), std::string::npos) << words;
    ++checked;
  }
  // Guards against an empty comparison: if the stored file were missing, the loop would check no
  // line and the test would pass.
  EXPECT_GT(checked, 10);
}

// Reads the total from the first page's "Page 1 of 3" as 3. Without such a line the result is 0,
// which the caller's check for more than one page rejects.
int pageCountOf(const std::string& text) {
  std::smatch m;
  return std::regex_search(text, m, std::regex("Page 1 of ([0-9]+)")) ? std::stoi(m[1]) : 0;
}

TEST_F(ReportWrapperTest, PreviewIsDrawnInTheGivenWindowUntilItCloses) {
  const std::string file = outputPath("CLAIMDR-PAGES.TXT");
  {
    // A text export of the same report comes first, only to learn how many pages the preview must
    // have.
    ReportWrapper text;
    run(text, "CLAIMDR", {}, file);
    pollUntilOver();
  }
  const int pages = pageCountOf(readFile(file));
  ASSERT_GT(pages, 1);
  listener = Listener();

  Attr attr(h.applic(), Rect(10, 10, 500, 400), String("Screen Preview: "), 0, WS_VISIBLE);
  CallBack none;
  // A plain pointer, because deleting the view is itself a step of this test.
  auto* view = new View(attr, none);
  view->adjRegion();
  ReportWrapper w;
  run(w, "CLAIMDR", {}, outputPath("NOT-WRITTEN.TXT"), view);
  pollUntilOver();
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);
  EXPECT_EQ(listener.previewCount, 1);
  EXPECT_EQ(listener.doneCount, 0);
  EXPECT_FALSE(fs::exists(outputPath("NOT-WRITTEN.TXT"))) << "the preview wins over the export file";
  EXPECT_STREQ(view->getWindowText().pText(), "Screen Preview: Test report");

  const HWND engineWindow = w.pEGetWindowHandle();
  ASSERT_NE(engineWindow, nullptr);
  EXPECT_EQ(GetParent(engineWindow), view->hWnd);
  EXPECT_TRUE(IsWindowVisible(engineWindow));
  EXPECT_EQ(SendMessageA(engineWindow, kvoPreviewPageCount, 0, 0), pages);
  RECT r{};
  GetClientRect(view->hWnd, &r);
  // GetClientRect starts at 0,0, so right and bottom are already the size. GetWindowRect gives
  // screen coordinates, so the size has to be taken as a difference.
  RECT e{};
  GetWindowRect(engineWindow, &e);
  EXPECT_EQ(e.right - e.left, r.right);
  EXPECT_EQ(e.bottom - e.top, r.bottom);

  h.advanceClock(1000);
  EXPECT_EQ(listener.previewCount, 1) << "the preview is told once";
  EXPECT_EQ(listener.doneCount, 0) << "the job stays open while the preview is on show";

  SetWindowPos(view->hWnd, nullptr, 0, 0, 300, 250, SWP_NOZORDER | SWP_NOMOVE);
  // The sizes given to SetWindowPos are those of the outer window, so the client area is read
  // again instead of assuming 300 by 250.
  GetClientRect(view->hWnd, &r);
  GetWindowRect(engineWindow, &e);
  EXPECT_EQ(e.right - e.left, r.right) << "the engine's window follows the preview's size";
  EXPECT_EQ(e.bottom - e.top, r.bottom);

  // Closing takes two steps here: the closing event while the window still exists, then the
  // delete. The engine's window and the job must be gone straight after that; the done event is
  // looked for after the next 100 ms of ticks.
  Event closing;
  view->doCallBack(evDialogClosing, closing);
  delete view;
  EXPECT_FALSE(IsWindow(engineWindow));
  EXPECT_EQ(w.job, 0);
  h.advanceClock(100);
  EXPECT_EQ(listener.doneCount, 1);
  h.advanceClock(1000);
  EXPECT_EQ(listener.doneCount, 1);
}

// The reverse order of the test before: the wrapper goes first and the view stays. Closing and
// resizing the view afterwards must not reach the destroyed wrapper, so the view's link to it has
// to end with the wrapper.
TEST_F(ReportWrapperTest, AWrapperDestroyedDuringThePreviewLeavesTheWindowAlone) {
  Attr attr(h.applic(), Rect(0, 0, 400, 300), String("Screen Preview: "), 0, WS_VISIBLE);
  CallBack none;
  auto* view = new View(attr, none);
  view->adjRegion();
  HWND engineWindow = nullptr;
  {
    // The inner block ends the wrapper's life while the view is still open.
    ReportWrapper w;
    run(w, "PATLIST", {}, "", view);
    pollUntilOver();
    ASSERT_EQ(listener.previewCount, 1);
    engineWindow = w.pEGetWindowHandle();
    ASSERT_TRUE(IsWindow(engineWindow));
  }
  EXPECT_FALSE(IsWindow(engineWindow)) << "the job and its drawing went with the wrapper";
  EXPECT_TRUE(IsWindow(view->hWnd));
  Event closing;
  view->doCallBack(evDialogClosing, closing);
  SendMessageA(view->hWnd, WM_SIZE, 0, MAKELPARAM(200, 100));
  delete view;
  h.advanceClock(1000);
  EXPECT_EQ(listener.doneCount, 0) << "nothing is told by a wrapper that is gone";
}

// The selection formula the engine holds for an open (previewed) job.
std::string selectionOf(ReportWrapper& w) {
  HANDLE handle = nullptr;
  short length = 0;
  if (!w.pEGetSelectionFormula(handle, length)) return "<none>";
  // One byte more than the reported length, and zero-filled, so the text is terminated whatever
  // the engine writes at its end.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  w.pEGetHandleString(handle, buffer.data(), length);
  return buffer.data();
}

// Parameter n goes into formula field paramN and, as a quoted literal with inner quotes doubled,
// into the first {@paramN} of the selection. Say "hi" thus becomes "Say ""hi""", and the second
// {@param2} stays as it is. The preview comes first because its job stays open, so the selection
// and table locations can still be read; the export then shows the field values in print.
TEST_F(ReportWrapperTest, ParametersFillFormulaFieldsAndTheFirstPlaceholders) {
  const std::vector<std::string> parameters = {"O'Neil", "Say \"hi\""};
  Attr attr(h.applic(), Rect(0, 0, 400, 300), String(), 0, WS_VISIBLE);
  CallBack none;
  std::unique_ptr<View> view(new View(attr, none));
  view->adjRegion();
  {
    ReportWrapper w;
    run(w, "PARAMS", parameters, "", view.get());
    pollUntilOver();
    ASSERT_EQ(listener.previewCount, 1);
    EXPECT_EQ(selectionOf(w),
              "{PATIENT.SURNAME} >= \"O'Neil\" and {PATIENT.SURNAME} <> \"Say \"\"hi\"\"\" and "
              "{PATIENT.SURNAME} <> {@param2}");
    // C:\OLD\PATIENT.DBF and DOCTOR.DBF are read from the data directory.
    for (int n = 0; n < 2; ++n) {
      KvoTableLocation location{};
      location.structSize = sizeof location;
      ASSERT_TRUE(w.pEGetNthTableLocation(n, location));
      EXPECT_EQ(std::string(location.location), DemoData::get().data + (n == 0 ? "\\PATIENT.DBF" : "\\DOCTOR.DBF"));
    }
  }
  const std::string out = outputPath("PARAMS.TXT");
  ReportWrapper w;
  run(w, "PARAMS", parameters, out);
  pollUntilOver();
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);
  const std::string text = readFile(out);
  EXPECT_NE(text.find("1=O'Neil"), std::string::npos) << text;
  EXPECT_NE(text.find("2=Say \"hi\""), std::string::npos) << text;
  EXPECT_NE(text.find("3=stored"), std::string::npos) << "a formula without a parameter keeps its value";
}

// In query mode one parameter replaces the template's whole selection: the third of four in the
// first case, the last of two in the second. With no parameters the selection becomes empty. The
// other parameters are not used, and the export afterwards checks that param1 keeps its empty
// value.
TEST_F(ReportWrapperTest, QueryModeTakesTheThirdOrLastParameterAsTheSelection) {
  struct Case {
    std::vector<std::string> parameters;
    const char* selection;
  };
  const Case cases[] = {
      {{"A", "B", "{PATIENT.SURNAME} = \"Nobody\"", "D"}, "{PATIENT.SURNAME} = \"Nobody\""},
      {{"A", "{PATIENT.SEX} = \"F\""}, "{PATIENT.SEX} = \"F\""},
      {{}, ""},
  };
  Attr attr(h.applic(), Rect(0, 0, 400, 300), String(), 0, WS_VISIBLE);
  CallBack none;
  std::unique_ptr<View> view(new View(attr, none));
  view->adjRegion();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    listener = Listener();
    ReportWrapper w;
    run(w, "PARAMS", c.parameters, "", view.get(), "", 0, 1);
    pollUntilOver();
    ASSERT_EQ(listener.previewCount, 1);
    EXPECT_EQ(selectionOf(w), c.selection);
  }
  const std::string out = outputPath("QUERY.TXT");
  ReportWrapper w;
  run(w, "PARAMS", {"A", "B", "{PATIENT.SURNAME} = \"Nobody\""}, out, nullptr, "", 0, 1);
  pollUntilOver();
  const std::string text = readFile(out);
  EXPECT_NE(text.find("1=\r\n"), std::string::npos) << "query mode sets no formula field: " << text;
  EXPECT_NE(text.find("count=0"), std::string::npos) << text;
  EXPECT_TRUE(boxes.empty());
}

// If the parameter were applied, the header would read "1=given"; without a selection in the
// template the stored value must remain, and no error may be shown.
TEST_F(ReportWrapperTest, ATemplateWithoutSelectionIgnoresTheParameters) {
  const std::string out = outputPath("NOSEL.TXT");
  ReportWrapper w;
  run(w, "NOSEL", {"given"}, out);
  pollUntilOver();
  EXPECT_EQ(listener.doneCount, 1);
  const std::string text = readFile(out);
  EXPECT_NE(text.find("1=kept"), std::string::npos) << text;
  EXPECT_TRUE(boxes.empty());
}

// Each row makes the run fail at a different point, from loading the library to choosing the
// printer. All must behave alike: one box, one done event, no open job and no output file.
TEST_F(ReportWrapperTest, FailuresShowTheirMessageAndEndTheRunOnce) {
  DemoData& d = DemoData::get();
  // Holds a real DLL under the expected name that lacks the report functions, so loading succeeds
  // and looking up the functions fails. The folder d.empty covers the case where loading fails.
  const std::string wrongLibrary = d.root + "\\WRONG";
  fs::create_directories(wrongLibrary);
  std::error_code ec;
  ASSERT_TRUE(fs::exists(exeFolder() + "\\KVOR2630.DLL")) << "the xBase engine stands in for a wrong library";
  fs::copy_file(exeFolder() + "\\KVOR2630.DLL", wrongLibrary + "\\KVOR3600.DLL", fs::copy_options::overwrite_existing, ec);
  const std::string rpt = d.data + "\\RPT\\";
  struct Case {
    const char* what;
    std::string folder;
    const char* name;
    std::vector<std::string> parameters;
    int query;
    const char* printer;
    std::vector<BoxSeen> expected;  // an empty text stands for the engine's own
  };
  const BoxSeen notInstalled{"Report Engine Not Installed", "ERROR: Please install report engine"};
  // DATA\OUTSIDE.RPT does exist, so RPT\..\OUTSIDE.RPT would open if the name were simply
  // followed. The row therefore proves that such a name is refused and not just that a file is
  // missing.
  const Case cases[] = {
      {"no library", d.empty, "PATLIST", {}, 0, "", {notInstalled}},
      {"a library without the functions", wrongLibrary, "PATLIST", {}, 0, "", {notInstalled}},
      {"no template", "", "NOSUCH", {}, 0, "", {{"Report Engine Error", "Failed to open report " + rpt + "NOSUCH.RPT"}}},
      {"a parent folder", "", "..\\OUTSIDE", {}, 0, "",
       {{"Report Engine Error", "Failed to open report " + rpt + "..\\OUTSIDE.RPT"}}},
      {"a path", "", "C:\\KVO\\OUTSIDE", {}, 0, "",
       {{"Report Engine Error", "Failed to open report " + rpt + "C:\\KVO\\OUTSIDE.RPT"}}},
      {"a bad selection", "", "PATLIST", {"A", "B", "{PATIENT.SURNAME} = "}, 1, "", {{"Report Engine Error", ""}}},
      {"a parameter without formula field", "", "PATLIST", {"A", "B", "C", "D", "E", "F", "G", "H", "I"}, 0, "",
       {{"Report Engine Error", ""}}},
      {"an unknown printer", "", "PATLIST", {}, 0, "KVO No Such Printer,DRIVER,LPT9:", {{"Report Engine Error", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    listener = Listener();
    boxes.clear();
    // Fills the queue back up to four answers, counting those the previous case did not use.
    answerBoxes(4 - h.modalAnswersLeft());
    ReportWrapper::libraryFolder = String(c.folder.c_str());
    const std::string out = outputPath("FAILED.TXT");
    fs::remove(out);
    ReportWrapper w;
    // The printer row gets no export file, so that the run really goes to the printer.
    run(w, c.name, c.parameters, c.printer[0] ? "" : out, nullptr, c.printer, 1, c.query);
    // The box has already been shown, but the done event must not come from inside initialize; it
    // follows on the next tick, when the caller has its wrapper set up.
    EXPECT_EQ(listener.doneCount, 0);
    h.advanceClock(10);
    EXPECT_EQ(listener.doneCount, 1) << "a failed run ends at the next short tick";
    h.advanceClock(1000);
    EXPECT_EQ(listener.doneCount, 1);
    EXPECT_EQ(w.job, 0);
    EXPECT_FALSE(fs::exists(out));
    // An ASSERT, because the loop below uses the same index for both lists.
    ASSERT_EQ(boxes.size(), c.expected.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i].title, c.expected[i].title);
      if (!c.expected[i].text.empty()) {
        EXPECT_EQ(boxes[i].text, c.expected[i].text);
      } else {
        EXPECT_FALSE(boxes[i].text.empty());
        EXPECT_NE(boxes[i].text, "General report engine failure") << "the engine's own text";
      }
    }
  }
}

// Preview window and file name are both given to show that wordExport overrides them. Cancelling
// the dialog is then treated like an engine error, with a box and one done event.
TEST_F(ReportWrapperTest, TheExportDialogWinsOverPreviewAndFile) {
  Qel::wordExport = 1;
  Attr attr(h.applic(), Rect(0, 0, 400, 300), String(), 0, WS_VISIBLE);
  CallBack none;
  std::unique_ptr<View> view(new View(attr, none));
  view->adjRegion();
  // Has to be queued before run(), which does not return while the export dialog is open.
  h.answerMessageBox(IDCANCEL);
  ReportWrapper w;
  run(w, "PATLIST", {}, outputPath("NOT-EXPORTED.TXT"), view.get());
  ASSERT_EQ(boxes.size(), 1u) << "the cancelled export dialog is the engine's error";
  EXPECT_EQ(boxes[0].title, "Report Engine Error");
  EXPECT_EQ(boxes[0].text, "The export was cancelled");
  EXPECT_EQ(h.messageBoxAnswersLeft(), 0) << "the engine asked for the export's file";
  h.advanceClock(10);
  EXPECT_EQ(listener.doneCount, 1);
  EXPECT_EQ(listener.previewCount, 0);
  EXPECT_FALSE(fs::exists(outputPath("NOT-EXPORTED.TXT")));
}

// Fills the engine's export dialog with a file name and confirms it.
std::string exportDialogFile;
// Callback for EnumThreadWindows: stores the first visible window of class #32770, the Windows
// dialog class, and returns FALSE to end the search. If there is none, the caller's handle stays
// null.
BOOL CALLBACK findDialog(HWND hwnd, LPARAM found) {
  char name[16] = {};
  GetClassNameA(hwnd, name, sizeof name);
  if (std::string(name) != "#32770" || !IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}
// Runs from the message loop of the open dialog, while the test itself is still inside run().
// Until the dialog is visible it just returns and the timer tries again; once found, the timer is
// stopped so the name is filled in only once. The name comes from a global because a timer
// callback has no argument for it.
void CALLBACK fillExportDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog) return;
  KillTimer(nullptr, timer);
  constexpr int kFileNameCombo = 0x47c;
  constexpr int kFileNameEdit = 0x480;
  // SetDlgItemTextA fails if the dialog has no such control, so the edit field is tried when the
  // combo box is not there.
  if (!SetDlgItemTextA(dialog, kFileNameCombo, exportDialogFile.c_str()))
    SetDlgItemTextA(dialog, kFileNameEdit, exportDialogFile.c_str());
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST_F(ReportWrapperTest, TheExportDialogChoosesTheFile) {
  Qel::wordExport = 1;
  exportDialogFile = outputPath("CHOSEN.TXT");
  fs::remove(exportDialogFile);
  // Started before run(), which blocks in the dialog. With no window given, Windows picks the
  // timer's id itself and passes it to the callback, which needs it for KillTimer.
  SetTimer(nullptr, 0, 10, &fillExportDialog);
  ReportWrapper w;
  run(w, "PATLIST", {}, outputPath("NOT-EXPORTED.TXT"));
  pollUntilOver();
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);
  EXPECT_EQ(listener.doneCount, 1);
  EXPECT_EQ(withoutPrintDate(readFile(exportDialogFile)), readFile(expectedFolder() + "/PATLIST.TXT"));
  EXPECT_FALSE(fs::exists(outputPath("NOT-EXPORTED.TXT")));
}

TEST_F(ReportWrapperTest, TheEndIsAnnouncedForTwoSecondsAfterTheWrapperIsGone) {
  listener.owned = std::make_unique<ReportWrapper>();
  // Valid only until the done event, which destroys the wrapper; it must not be used after
  // pollUntilOver.
  ReportWrapper& w = *listener.owned;
  run(w, "PATLIST", {}, outputPath("BEEP.TXT"), nullptr, "", 0, 0, 1);
  pollUntilOver();
  EXPECT_EQ(listener.doneCount, 1);
  EXPECT_EQ(listener.owned, nullptr) << "the owner destroyed the wrapper on its last event";
  EXPECT_EQ(beepCount, 1);
  h.advanceClock(1000);
  const int halfway = beepCount;
  EXPECT_GT(halfway, 2);
  h.advanceClock(3000);
  // The first beep sounds at once and takes the place of one of the timed ones, so the total is
  // kLength / kPeriod. A further three seconds must not add to it.
  EXPECT_EQ(beepCount, 1 + static_cast<int>(ReportBeep::kLength / ReportBeep::kPeriod) - 1);
  h.advanceClock(3000);
  EXPECT_EQ(beepCount, 1 + static_cast<int>(ReportBeep::kLength / ReportBeep::kPeriod) - 1) << "then it is quiet";

  beepCount = 0;
  listener = Listener();
  ReportWrapper quiet;
  run(quiet, "PATLIST", {}, outputPath("QUIET.TXT"));
  pollUntilOver();
  h.advanceClock(3000);
  EXPECT_EQ(listener.doneCount, 1);
  EXPECT_EQ(beepCount, 0) << "no beep without the beep flag";
}

// Runs two different reports on one wrapper and compares the module handle, which must not change
// in between.
TEST_F(ReportWrapperTest, ASecondRunReusesTheLoadedEngine) {
  ReportWrapper w;
  run(w, "PATLIST", {}, outputPath("FIRST.TXT"));
  pollUntilOver();
  const HMODULE first = w.library;
  ASSERT_NE(first, nullptr);
  // Without this the first run's count would end the polling at once and also satisfy the check
  // below.
  listener.doneCount = 0;
  start(w, "CLAIMDR", {}, outputPath("SECOND.TXT"));
  pollUntilOver();
  EXPECT_EQ(w.library, first);
  EXPECT_EQ(listener.doneCount, 1);
  EXPECT_TRUE(fs::exists(outputPath("SECOND.TXT")));
  EXPECT_TRUE(boxes.empty());
}

}  // namespace

namespace {

// For people, not an assertion: keeps the claims list on show in a preview
// window for a screenshot (run under a virtual desktop with
// --gtest_also_run_disabled_tests; KVO_SHOT_SECONDS, default 5) and writes
// the same report as PDF to KVO_SHOT_PDF when that is set.
TEST_F(ReportWrapperTest, DISABLED_ShowsThePreviewForAScreenshot) {
  MoveWindow(h.applicWindow(), 0, 0, 800, 600, TRUE);
  RECT client{};
  GetClientRect(h.applicWindow(), &client);
  Attr attr(h.applic(), Rect(4, 4, client.right - 8, client.bottom - 8), String("Screen Preview: "), 0,
            WS_VISIBLE | WS_CAPTION | WS_THICKFRAME);
  CallBack none;
  std::unique_ptr<View> view(new View(attr, none));
  view->adjRegion();
  ReportWrapper w;
  run(w, "CLAIMDR", {}, "", view.get());
  pollUntilOver();
  ASSERT_EQ(listener.previewCount, 1);
  const char* seconds = std::getenv("KVO_SHOT_SECONDS");
  // The condition is never true, so the time limit alone ends the wait: 5000 ms by default.
  h.pumpUntil([] { return false; }, static_cast<DWORD>((seconds ? std::atoi(seconds) : 5) * 1000));
  if (const char* pdf = std::getenv("KVO_SHOT_PDF")) {
    ReportWrapper file;
    run(file, "CLAIMDR", {}, pdf);
    pollUntilOver();
  }
}

}  // namespace
