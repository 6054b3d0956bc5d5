// KVOR3600.DLL as the framework's report wrapper uses it: loaded by name, its functions
// bound by name, a template opened from the data directory's RPT folder, its tables
// pointed at the data directory, its parameters set, and the report sent to a file, the
// preview window or a printer.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/report/engine/ReportEngineApi.h"
#include "tests/report/DemoPractice.h"

// These records cross the DLL boundary by raw layout, and the tests write their sizes as the
// literals 258 and 22 in structSize. A change in packing or in a field stops the build here
// instead of upsetting the calls at run time.
static_assert(sizeof(KvoTableLocation) == 258);
static_assert(sizeof(KvoJobInfo) == 22);

namespace {

// The functions the wrapper binds, by the names it asks for.
struct EngineLibrary {
  HMODULE module = nullptr;
  // Each pointer takes its type and calling convention from the engine's header through decltype,
  // which does not evaluate its operand, so the test needs no import of the function itself.
  decltype(&PEOpenEngine) openEngine = nullptr;
  decltype(&PECloseEngine) closeEngine = nullptr;
  decltype(&PEOpenPrintJob) openPrintJob = nullptr;
  decltype(&PEClosePrintJob) closePrintJob = nullptr;
  decltype(&PEOutputToWindow) outputToWindow = nullptr;
  decltype(&PEOutputToFile) outputToFile = nullptr;
  decltype(&PEOutputToPrinter) outputToPrinter = nullptr;
  decltype(&PESelectPrinter) selectPrinter = nullptr;
  decltype(&PEStartPrintJob) startPrintJob = nullptr;
  decltype(&PEGetJobStatus) getJobStatus = nullptr;
  decltype(&PEGetErrorText) getErrorText = nullptr;
  decltype(&PEGetHandleString) getHandleString = nullptr;
  decltype(&PECancelPrintJob) cancelPrintJob = nullptr;
  decltype(&PEGetWindowHandle) getWindowHandle = nullptr;
  decltype(&PEGetNFormulas) getNFormulas = nullptr;
  decltype(&PESetFormula) setFormula = nullptr;
  decltype(&PEGetNTables) getNTables = nullptr;
  decltype(&PEGetNthTableLocation) getNthTableLocation = nullptr;
  decltype(&PESetNthTableLocation) setNthTableLocation = nullptr;
  decltype(&PEGetSelectionFormula) getSelectionFormula = nullptr;
  decltype(&PeSetSelectionFormula) setSelectionFormula = nullptr;
  decltype(&PEExportTo) exportTo = nullptr;
  decltype(&PEGetExportOptions) getExportOptions = nullptr;
  decltype(&PEGetErrorCode) getErrorCode = nullptr;
  decltype(&PESetPrintDate) setPrintDate = nullptr;
  // Counts the names that bind could not find. The constructor cannot stop a test with an ASSERT,
  // so SetUp reads this count before any pointer is called.
  int missing = 0;

  template <typename F>
  void bind(F& f, const char* name) {
    // The detour through void* keeps compilers from warning about a cast between unrelated
    // function types.
    f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (!f) {
      // The failure is not fatal, so the constructor goes on binding and a single run reports
      // every absent name.
      ADD_FAILURE() << "KVOR3600.DLL does not export " << name;
      ++missing;
    }
  }

  EngineLibrary() {
    // The error mode belongs to the whole process, so the earlier value is put back as soon as the
    // load has been tried.
    UINT old = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    module = LoadLibraryA("KVOR3600.DLL");
    SetErrorMode(old);
    // Without a module the pointers stay null and missing stays 0, which is why SetUp has to test
    // module as well as the count.
    if (!module) return;
    bind(openEngine, "PEOpenEngine");
    bind(closeEngine, "PECloseEngine");
    bind(openPrintJob, "PEOpenPrintJob");
    bind(closePrintJob, "PEClosePrintJob");
    bind(outputToWindow, "PEOutputToWindow");
    bind(outputToFile, "PEOutputToFile");
    bind(outputToPrinter, "PEOutputToPrinter");
    bind(selectPrinter, "PESelectPrinter");
    bind(startPrintJob, "PEStartPrintJob");
    bind(getJobStatus, "PEGetJobStatus");
    bind(getErrorText, "PEGetErrorText");
    bind(getHandleString, "PEGetHandleString");
    bind(cancelPrintJob, "PECancelPrintJob");
    bind(getWindowHandle, "PEGetWindowHandle");
    bind(getNFormulas, "PEGetNFormulas");
    bind(setFormula, "PESetFormula");
    bind(getNTables, "PEGetNTables");
    bind(getNthTableLocation, "PEGetNthTableLocation");
    bind(setNthTableLocation, "PESetNthTableLocation");
    bind(getSelectionFormula, "PEGetSelectionFormula");
    // GetProcAddress compares names with case, so this one must keep its lower-case e, unlike its
    // neighbours.
    bind(setSelectionFormula, "PeSetSelectionFormula");
    bind(exportTo, "PEExportTo");
    bind(getExportOptions, "PEGetExportOptions");
    bind(getErrorCode, "PEGetErrorCode");
    bind(setPrintDate, "PESetPrintDate");
  }
  ~EngineLibrary() {
    if (module) FreeLibrary(module);
  }

  // Fetches a text that the engine hands out as a handle and a length. Cutting at the first zero
  // byte gives the same result whether or not the length counts a terminator, and a length of 0
  // gives an empty string.
  std::string handleText(HANDLE h, short length) {
    std::string buffer(size_t(length), '\0');
    EXPECT_TRUE(getHandleString(h, buffer.data(), length));
    buffer.resize(strlen(buffer.c_str()));
    return buffer;
  }

  // Job 0 stands for faults that belong to no open job, such as a template that could not be
  // opened.
  std::string errorText(short job) {
    HANDLE h = nullptr;
    short length = 0;
    EXPECT_TRUE(getErrorText(job, &h, &length));
    return handleText(h, length);
  }

  std::string selection(short job) {
    HANDLE h = nullptr;
    short length = 0;
    EXPECT_TRUE(getSelectionFormula(job, &h, &length));
    return handleText(h, length);
  }
};

// Loads the library anew for each test and gives it a practice's tables and two templates in a
// data directory. The member lib is built before SetUp and destroyed after TearDown, so
// closeEngine still runs while the DLL is loaded.
class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both checks must come before openEngine, since a failed load or an absent name leaves null
    // pointers behind.
    ASSERT_TRUE(lib.module) << "KVOR3600.DLL did not load";
    ASSERT_EQ(lib.missing, 0);
    data = demo::tempFolder("engine");
    ASSERT_TRUE(demo::writePractice(data));
    std::filesystem::create_directories(data + "\\RPT");
    // copy_file without options throws when the target exists, so this counts on a folder that
    // does not hold these templates yet.
    for (const char* name : {"PATLIST", "CLAIMDR"})
      std::filesystem::copy_file(demo::sourceDir() + "/platform/report/templates/" + name + ".RPT",
                                 data + "\\RPT\\" + name + ".RPT");
    ASSERT_TRUE(lib.openEngine());
  }
  void TearDown() override {
    // TearDown runs even after SetUp has failed, when the pointer may be null. Closing the engine
    // also ends the jobs that some tests leave open.
    if (lib.closeEngine) lib.closeEngine();
  }

  // Opens data\RPT\name.RPT and points every table at the data directory, as the wrapper does.
  short openJob(const std::string& name) {
    short job = lib.openPrintJob((data + "\\RPT\\" + name + ".RPT").c_str());
    // An ASSERT cannot be used in a function that returns a value, so a failed open is recorded
    // here and the caller still gets the job number.
    EXPECT_GT(job, 0) << lib.errorText(0);
    // A fixed print date keeps the output the same from day to day; it is what the PDF test finds
    // as "Printed 15-MAR-2026".
    EXPECT_TRUE(lib.setPrintDate(job, 2026, 3, 15));
    for (short n = 0; n < lib.getNTables(job); ++n) {
      KvoTableLocation location{};
      location.structSize = 258;
      EXPECT_TRUE(lib.getNthTableLocation(job, n, &location));
      std::string old = location.location;
      // Keeps the part from the last backslash on: C:\KVO\DATA\PATIENT.DBF becomes the data
      // directory followed by \PATIENT.DBF. The template's location must hold a backslash, or
      // substr throws.
      std::string moved = data + old.substr(old.find_last_of('\\'));
      // The count includes the terminating zero, so at most 255 characters of the path are kept.
      lstrcpynA(location.location, moved.c_str(), 256);
      EXPECT_TRUE(lib.setNthTableLocation(job, n, &location));
    }
    return job;
  }

  // The January claims, with the parameters the wrapper builds from two dates.
  void setJanuary(short job) {
    // Each date goes in twice: as a formula in single quotes, and below as a literal in the
    // selection formula, where it takes the place of the placeholder.
    EXPECT_TRUE(lib.setFormula(job, "param1", "'20260101'"));
    EXPECT_TRUE(lib.setFormula(job, "param2", "'20260131'"));
    std::string selection = lib.selection(job);
    // The 9 is the length of {@param1}. Only the first occurrence is replaced, and a selection
    // without the placeholder would make replace throw.
    selection.replace(selection.find("{@param1}"), 9, "\"20260101\"");
    selection.replace(selection.find("{@param2}"), 9, "\"20260131\"");
    EXPECT_TRUE(lib.setSelectionFormula(job, selection.c_str()));
  }

  EngineLibrary lib;
  std::string data;
};

// The Unix path of a file under Wine; empty on Windows itself.
std::string unixPath(const std::string& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  // Wine's kernel32 has this extra export and Windows' does not, so a null pointer here tells the
  // two apart.
  auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  // Each byte becomes one wide character, so the path has to be plain ASCII.
  std::wstring wide(path.begin(), path.end());
  char* unix = toUnix(wide.c_str());
  if (!unix) return "";
  std::string result = unix;
  // The returned string was allocated on the process heap and belongs to the caller, so it is
  // copied first and then released.
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

// The text pdftotext (poppler-utils) reads from a PDF file, run as a Unix program from Wine.
std::string pdfToText(const std::string& pdf) {
  std::string in = unixPath(pdf);
  // On Windows itself the test fails here rather than being skipped.
  if (in.empty()) {
    ADD_FAILURE() << "pdftotext runs only under Wine here";
    return "";
  }
  std::string out = pdf + ".txt";
  // The command names both files by their Unix paths. The second is the same file as out, which is
  // read back below under its Windows path.
  std::string command = "start /wait /unix /usr/bin/pdftotext -layout \"" + in + "\" \"" + in + ".txt\"";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  // start /wait does not wait for a Unix program: the text is whole once
  // its last page's form feed is written.
  std::string text;
  // Polls until the text ends in a form feed. With 1200 turns and 50 ms before each but the first,
  // it gives up after about a minute and returns whatever is there, so the caller's checks fail
  // instead of hanging.
  for (int i = 0; i < 1200 && (text.empty() || text.back() != '\f'); ++i) {
    if (i > 0) Sleep(50);
    text = std::filesystem::exists(out) ? demo::readFile(out) : std::string();
  }
  return text;
}

// The preview's client area drawn into a bitmap: one 0x00RRGGBB value per pixel.
std::vector<uint32_t> drawPreview(HWND preview, int width, int height) {
  BITMAPINFO bi{};
  // The negative height makes the bitmap top-down, so the first value is the top left pixel. At 32
  // bits a pixel the rows have no padding, and width times height values cover the whole picture.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The ground is magenta, so a pixel the preview does not paint counts neither as white paper nor
  // as black text.
  std::fill_n(static_cast<uint32_t*>(bits), size_t(width) * size_t(height), 0x00FF00FFu);
  // WM_PRINTCLIENT has the window draw into the given device context, so the picture does not
  // depend on the window being visible on a screen.
  SendMessageA(preview, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // GDI may batch its drawing, so it must be flushed before the bitmap's memory is read directly.
  GdiFlush();
  // The pixels are copied out here because DeleteObject frees the memory that bits points to.
  std::vector<uint32_t> pixels(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + size_t(width) * size_t(height));
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

HWND makeParent() {
  // Without WS_VISIBLE the parent stays hidden, and no window appears while the tests run.
  return CreateWindowExA(0, "STATIC", "Screen Preview: ", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

TEST_F(Engine, ExportsTextAndCsvFilesThatMatchTheExpectedOnes) {
  short job = openJob("CLAIMDR");
  KvoTableLocation location{};
  location.structSize = 258;
  ASSERT_TRUE(lib.getNthTableLocation(job, 0, &location));
  // Reads the location back to show that openJob's change reached the job.
  EXPECT_EQ(std::string(location.location), data + "\\CLAIM.DBF");
  EXPECT_EQ(lib.getNFormulas(job), 14);
  setJanuary(job);

  KvoFileOptions options{6, 0, 0};
  std::string text = data + "\\claims.txt";
  ASSERT_TRUE(lib.outputToFile(job, text.c_str(), kvoFileText, &options));
  ASSERT_TRUE(lib.startPrintJob(job, TRUE)) << lib.errorText(job);
  KvoJobInfo info{};
  info.structSize = 22;
  EXPECT_EQ(lib.getJobStatus(job, &info), kvoJobCompleted);
  // All seven claims are read but only four pass the January selection, so the counts show that
  // the filter runs in the engine.
  EXPECT_EQ(info.recordsRead, 7u);
  EXPECT_EQ(info.recordsSelected, 4u);
  EXPECT_EQ(info.recordsPrinted, 4u);
  EXPECT_EQ(info.pageCount, 1);
  EXPECT_EQ(info.isEnded, 1);
  EXPECT_EQ(demo::readFile(text), demo::readFile(demo::sourceDir() + "/tests/data/report/CLAIMDR.txt"));

  // The same job again, to a file whose name asks for comma-separated values.
  std::string csv = data + "\\claims.csv";
  ASSERT_TRUE(lib.outputToFile(job, csv.c_str(), kvoFileText, &options));
  ASSERT_TRUE(lib.startPrintJob(job, TRUE)) << lib.errorText(job);
  EXPECT_EQ(demo::readFile(csv), demo::readFile(demo::sourceDir() + "/tests/data/report/CLAIMDR.csv"));
  EXPECT_TRUE(lib.closePrintJob(job));

  job = openJob("PATLIST");
  std::string patients = data + "\\patients.out";
  // Here the file type asks for comma-separated values and the name does not, the reverse of the
  // case above. A null options pointer is accepted too.
  ASSERT_TRUE(lib.outputToFile(job, patients.c_str(), kvoFileCsv, nullptr));
  ASSERT_TRUE(lib.startPrintJob(job, TRUE)) << lib.errorText(job);
  EXPECT_EQ(demo::readFile(patients), demo::readFile(demo::sourceDir() + "/tests/data/report/PATLIST.csv"));
  EXPECT_TRUE(lib.closePrintJob(job));
  // The first close ended the job, so its number is refused the second time.
  EXPECT_FALSE(lib.closePrintJob(job));
}

TEST_F(Engine, ExportsAPdfThroughTheExportOptionsRecord) {
  short job = openJob("CLAIMDR");
  setJanuary(job);
  // The export record points to this one, so it is kept in scope until startPrintJob has written
  // the file.
  KvoDiskOptions disk{sizeof(KvoDiskOptions), ""};
  std::string pdf = data + "\\claims.pdf";
  lstrcpynA(disk.fileName, pdf.c_str(), 256);
  KvoExportOptions options{};
  options.structSize = 150;
  lstrcpyA(options.formatDllName, "uxfdoc.dll");
  lstrcpyA(options.destinationDllName, "UXDDISK.DLL");
  options.destinationOptions = &disk;
  // exportTo only sets the destination; the file is written by the startPrintJob that follows.
  ASSERT_TRUE(lib.exportTo(job, &options)) << lib.errorText(job);
  ASSERT_TRUE(lib.startPrintJob(job, TRUE)) << lib.errorText(job);
  std::string file = demo::readFile(pdf);
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test.
  EXPECT_EQ(file.rfind("%PDF-1.4", 0), 0u);
  // Finding the line in the raw bytes shows that this page text is stored uncompressed. The pass
  // through pdftotext then checks it with an independent reader.
  EXPECT_NE(file.find("Total for Dr. Tremblay: 2 claims"), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 6), "%%EOF\n");
  std::string lines = pdfToText(pdf);
  for (const char* line : {"CLAIMS BY DOCTOR", "Printed 15-MAR-2026", "Dr. Singh, Chandra (034567)", "Abbott, Ruth",
                           "Grand total: 4 claims, 2 paid", "278.45"})
    EXPECT_NE(lines.find(line), std::string::npos) << line << " not in:\n" << lines;

  // Only the format name changes from the record accepted above, so the refusal is down to that
  // name.
  lstrcpyA(options.formatDllName, "u2fwordw.dll");
  EXPECT_FALSE(lib.exportTo(job, &options));
  EXPECT_EQ(lib.getErrorCode(job), kvoErrorDestination);
  options.structSize = 12;
  EXPECT_FALSE(lib.getExportOptions(job, &options));  // refused before any dialog
  EXPECT_EQ(lib.errorText(job), "The export options record has the size 12");
}

TEST_F(Engine, ShowsThePreviewInTheGivenParentWithItsPages) {
  // The patient list on pages of 10 lines runs to two pages.
  std::string path = data + "\\RPT\\PATLIST.RPT";
  std::string text = demo::readFile(path);
  // The new text has the same 14 characters in length. The edit touches the copy in the data
  // directory and must come before openJob, which reads the template.
  text.replace(text.find("PAGE LENGTH 60"), 14, "PAGE LENGTH 10");
  std::ofstream(path, std::ios::binary) << text;

  HWND parent = makeParent();
  ASSERT_TRUE(parent);
  short job = openJob("PATLIST");
  ASSERT_TRUE(lib.outputToWindow(job, "Patient List", 0, 0, 640, 480, WS_VISIBLE, parent));
  ASSERT_TRUE(lib.startPrintJob(job, TRUE)) << lib.errorText(job);
  EXPECT_EQ(lib.getJobStatus(job, nullptr), kvoJobCompleted);

  HWND preview = lib.getWindowHandle(job);
  ASSERT_TRUE(preview);
  EXPECT_EQ(GetParent(preview), parent);
  EXPECT_TRUE(GetWindowLongA(preview, GWL_STYLE) & WS_CHILD);
  // IsWindowVisible also looks at the ancestors. The parent is never shown, so a hidden preview is
  // right as long as the parent is hidden.
  EXPECT_TRUE(IsWindowVisible(preview) || !IsWindowVisible(parent));
  RECT r;
  GetClientRect(preview, &r);
  char caption[64];
  GetWindowTextA(preview, caption, sizeof caption);
  EXPECT_STREQ(caption, "Patient List");
  EXPECT_EQ(SendMessageA(preview, kvoPreviewPageCount, 0, 0), 2);
  EXPECT_EQ(SendMessageA(preview, kvoPreviewPage, 0, 0), 1);
  std::vector<uint32_t> first = drawPreview(preview, r.right, r.bottom);
  // Sending the key straight to the window turns the page without needing the keyboard focus.
  SendMessageA(preview, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(SendMessageA(preview, kvoPreviewPage, 0, 0), 2);
  std::vector<uint32_t> second = drawPreview(preview, r.right, r.bottom);
  // Each page is drawn as a white sheet with black text, and the two pages differ.
  for (const auto* pixels : {&first, &second}) {
    // At least a quarter of the area must be paper, and over 500 pixels must be black, which tells
    // a printed page from an empty sheet.
    EXPECT_GT(std::count(pixels->begin(), pixels->end(), 0x00FFFFFFu), r.right * r.bottom / 4);
    EXPECT_GT(std::count(pixels->begin(), pixels->end(), 0x00000000u), 500);
  }
  EXPECT_NE(first, second);
  // Page Down on the last page stays on page 2 and does not wrap or run past the end.
  SendMessageA(preview, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(SendMessageA(preview, kvoPreviewPage, 0, 0), 2);
  EXPECT_EQ(SendMessageA(preview, kvoPreviewSetZoom, 150, 0), 150);
  // The answer is the zoom in force, so asking for 900 shows the upper limit of 200.
  EXPECT_EQ(SendMessageA(preview, kvoPreviewSetZoom, 900, 0), 200);
  UpdateWindow(preview);
  KvoJobInfo info{};
  info.structSize = 22;
  lib.getJobStatus(job, &info);
  EXPECT_EQ(info.displayedPage, 2);
  EXPECT_EQ(info.pageCount, 2);

  // The wrapper resizes the engine's window with its own.
  SetWindowPos(preview, nullptr, 0, 0, 300, 200, SWP_NOZORDER);
  GetClientRect(preview, &r);
  // The client area may be narrower than the window because of borders or scroll bars, so only an
  // upper bound is tested.
  EXPECT_LE(r.right, 300);

  EXPECT_TRUE(lib.closePrintJob(job));
  // Closing the job destroys its own window but must leave the caller's parent alone.
  EXPECT_FALSE(IsWindow(preview));
  EXPECT_TRUE(IsWindow(parent));

  // A parent closed before the job leaves a job without a window, which still closes.
  job = openJob("PATLIST");
  ASSERT_TRUE(lib.outputToWindow(job, "Patient List", 0, 0, 640, 480, WS_VISIBLE, parent));
  ASSERT_TRUE(lib.startPrintJob(job, TRUE));
  // Windows destroys child windows along with their parent, so the preview goes without the job
  // being closed. The job must then answer null instead of a stale handle.
  DestroyWindow(parent);
  EXPECT_EQ(lib.getWindowHandle(job), nullptr);
  EXPECT_TRUE(lib.closePrintJob(job));

  job = openJob("PATLIST");
  // The parent handle is stale by now, and it is refused when the destination is chosen, before
  // any report is run.
  EXPECT_FALSE(lib.outputToWindow(job, "Patient List", 0, 0, 640, 480, WS_VISIBLE, parent));
  EXPECT_EQ(lib.errorText(job), "The preview's parent window does not exist");
}

TEST_F(Engine, FailsWithAMessageWhenThePrinterCannotBeOpened) {
  short job = openJob("PATLIST");
  // An unknown printer is accepted here and when the output is chosen; the fault shows only when
  // the report starts.
  ASSERT_TRUE(lib.selectPrinter(job, "HPPCL5", "KVO No Such Printer", "LPT1:", nullptr));
  ASSERT_TRUE(lib.outputToPrinter(job, 1));
  EXPECT_FALSE(lib.startPrintJob(job, TRUE));
  EXPECT_EQ(lib.getJobStatus(job, nullptr), kvoJobFailed);
  EXPECT_EQ(lib.getErrorCode(job), kvoErrorPrinter);
  // The system error number may differ between machines, so only the text before it is compared.
  EXPECT_EQ(lib.errorText(job).rfind("Cannot open the printer KVO No Such Printer (system error ", 0), 0u) << lib.errorText(job);
  EXPECT_FALSE(lib.outputToPrinter(job, 0));

  // No printer named: the default printer, and on a machine without one a message at once.
  DWORD size = 0;
  // With a null buffer the call fails even where a default printer exists, but then with another
  // error. Only ERROR_FILE_NOT_FOUND means there is none; in any other case the test stops before
  // it could put paper through a real printer.
  if (GetDefaultPrinterA(nullptr, &size) || GetLastError() != ERROR_FILE_NOT_FOUND)
    GTEST_SKIP() << "this machine has a default printer";
  ASSERT_TRUE(lib.selectPrinter(job, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(lib.outputToPrinter(job, 1));
  EXPECT_FALSE(lib.startPrintJob(job, TRUE));
  EXPECT_EQ(lib.getErrorCode(job), kvoErrorPrinter);
  EXPECT_EQ(lib.errorText(job), "No printer is installed (there is no default printer)");
}

TEST_F(Engine, NamesTheFaultOfEveryRefusedCall) {
  std::string missing = data + "\\RPT\\NOSUCH.RPT";
  // A failed open gives 0 instead of a job number, and its code and text are then read under job
  // 0.
  EXPECT_EQ(lib.openPrintJob(missing.c_str()), 0);
  EXPECT_EQ(lib.getErrorCode(0), kvoErrorTemplate);
  EXPECT_EQ(lib.errorText(0), "Cannot open the report template " + missing);

  std::ofstream(data + "\\RPT\\BAD.RPT") << "TABLE T LOCATION \"T\"\nSORT {T.A\n";
  EXPECT_EQ(lib.openPrintJob((data + "\\RPT\\BAD.RPT").c_str()), 0);
  // Lines and columns count from 1: in "SORT {T.A" the brace is the sixth character of the second
  // line.
  EXPECT_EQ(lib.errorText(0), data + "\\RPT\\BAD.RPT: Error in report template, line 2, column 6: '{' without its closing '}'");

  short job = openJob("CLAIMDR");
  EXPECT_FALSE(lib.setFormula(job, "param1", "'unclosed"));
  EXPECT_EQ(lib.getErrorCode(job), kvoErrorFormula);
  EXPECT_EQ(lib.errorText(job), "Error in formula param1: line 1, column 1: text literal without its closing quote");
  EXPECT_FALSE(lib.setFormula(job, "param9", "'x'"));
  EXPECT_EQ(lib.errorText(job), "The report has no formula named param9");
  // The text is 17 characters long, so a value missing at its end is reported at column 18.
  EXPECT_FALSE(lib.setSelectionFormula(job, "{CLAIM.STATUS} = "));
  EXPECT_EQ(lib.errorText(job), "Error in the selection formula: line 1, column 18: the formula ends where a value is expected");

  EXPECT_FALSE(lib.startPrintJob(job, TRUE));
  EXPECT_EQ(lib.errorText(job), "No destination was chosen for the report");
  ASSERT_TRUE(lib.outputToFile(job, (data + "\\x.txt").c_str(), kvoFileText, nullptr));
  // 'someday' is a well-formed text, so setFormula takes it. It fails only in the run, where the
  // selection compares it with a date. That the run gets so far shows that the refused selection
  // formula above did not replace the template's own.
  EXPECT_TRUE(lib.setFormula(job, "param1", "'someday'"));
  EXPECT_FALSE(lib.startPrintJob(job, TRUE));
  EXPECT_EQ(lib.getJobStatus(job, nullptr), kvoJobFailed);
  EXPECT_EQ(lib.errorText(job), "Error in the selection formula: line 38, column 26: 'someday' is not a date (YYYYMMDD)");
  // A run that fails in the selection must not leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(data + "\\x.txt"));
  EXPECT_FALSE(lib.outputToFile(job, (data + "\\x.txt").c_str(), 9, nullptr));
  EXPECT_EQ(lib.errorText(job), "File type 9 is not one the engine writes");

  KvoTableLocation location{};
  // A record of the wrong size is refused even for a valid table; with the size put right, the
  // table number is what fails.
  location.structSize = 100;
  EXPECT_FALSE(lib.getNthTableLocation(job, 0, &location));
  location.structSize = 258;
  EXPECT_FALSE(lib.getNthTableLocation(job, 3, &location));
  EXPECT_EQ(lib.errorText(job), "The report has no table 3");
  EXPECT_TRUE(lib.closePrintJob(job));

  // A table left at the template's own location is not found.
  job = lib.openPrintJob((data + "\\RPT\\PATLIST.RPT").c_str());
  ASSERT_GT(job, 0);
  ASSERT_TRUE(lib.outputToFile(job, (data + "\\p.txt").c_str(), kvoFileText, nullptr));
  EXPECT_FALSE(lib.startPrintJob(job, TRUE));
  EXPECT_EQ(lib.getErrorCode(job), kvoErrorTable);
  EXPECT_EQ(lib.errorText(job), "Cannot open the table C:\\KVO\\DATA\\PATIENT.DBF");

  // Calls on an unknown job answer 0, false or null, and the cancel only has to return.
  EXPECT_EQ(lib.getNTables(999), 0);
  EXPECT_FALSE(lib.startPrintJob(999, TRUE));
  EXPECT_EQ(lib.errorText(999), "There is no open report job 999");
  EXPECT_EQ(lib.getWindowHandle(999), nullptr);
  lib.cancelPrintJob(999);

  // Closing the engine ends its open jobs, and no template can be opened until openEngine is
  // called again.
  lib.closeEngine();
  EXPECT_EQ(lib.getNTables(job), 0);
  EXPECT_EQ(lib.openPrintJob((data + "\\RPT\\PATLIST.RPT").c_str()), 0);
  EXPECT_EQ(lib.errorText(0), "The report engine is not open");
  // Opened again so that TearDown closes an engine that is open.
  ASSERT_TRUE(lib.openEngine());
}

TEST_F(Engine, TakesParametersAsTheWrapperBuildsThem) {
  // Normal mode: formula field "param1" gets the value in single quotes, quotes doubled, and the
  // first placeholder of the selection the value in double quotes.
  short job = openJob("PATLIST");
  std::string selection = lib.selection(job);
  EXPECT_EQ(selection, "not {PATIENT.INACTIVE} and Upper({PATIENT.SURNAME}) >= Upper({@param1})");
  // The doubled quote stands for one, so the value is M'x.
  EXPECT_TRUE(lib.setFormula(job, "param1", "'M''x'"));
  // Inside double quotes the single quote needs no doubling.
  selection.replace(selection.find("{@param1}"), 9, "\"M'x\"");
  EXPECT_TRUE(lib.setSelectionFormula(job, selection.c_str()));
  std::string out = data + "\\from.csv";
  ASSERT_TRUE(lib.outputToFile(job, out.c_str(), kvoFileText, nullptr));
  ASSERT_TRUE(lib.startPrintJob(job, TRUE)) << lib.errorText(job);
  // After Upper the bound is M'X. The apostrophe sorts before the letters in ASCII, so both
  // Martins are above the bound and stay in, while Abbott falls out. Names holding a comma are put
  // in quotes.
  EXPECT_EQ(demo::readFile(out),
            "Name,Health #,Born,Sex,Phone,Doctor\r\n\"Martin, Alain\",6789012348,1993-12-25,M,6135550106,Dr. O'Neil\r\n"
            "\"Martin, Louise\",1234567897 AB,1962-03-14,F,6135550101,Dr. Tremblay\r\n"
            "\"Nguyen, Thanh\",2345678904,1985-11-02,M,6135550102,Dr. O'Neil\r\n");
  EXPECT_TRUE(lib.closePrintJob(job));

  // Query mode: a parameter is the whole selection formula.
  job = openJob("PATLIST");
  // This replaces the template's selection entirely, placeholder included, so param1 need not be
  // set. The date field is compared with a text in YYYYMMDD form.
  EXPECT_TRUE(lib.setSelectionFormula(job, "{PATIENT.SEX} = \"F\" and {PATIENT.BIRTHDATE} < \"19700101\""));
  // The same path is written again, and the comparison below holds only if the earlier content is
  // replaced.
  ASSERT_TRUE(lib.outputToFile(job, out.c_str(), kvoFileCsv, nullptr));
  ASSERT_TRUE(lib.startPrintJob(job, TRUE)) << lib.errorText(job);
  EXPECT_EQ(demo::readFile(out),
            "Name,Health #,Born,Sex,Phone,Doctor\r\n\"Abbott, Ruth\",4567890126,1940-01-01,F,6135550104,Dr. Singh\r\n"
            "\"Martin, Louise\",1234567897 AB,1962-03-14,F,6135550101,Dr. Tremblay\r\n");
  EXPECT_TRUE(lib.closePrintJob(job));

  // A template without a selection formula answers a length below 3.
  std::ofstream(data + "\\RPT\\PLAIN.RPT") << "TABLE DOCTOR LOCATION \"C:\\OLD\\DOCTOR.DBF\"\nFORMULA param1 = ''\n";
  job = openJob("PLAIN");
  HANDLE h = nullptr;
  short length = 0;
  ASSERT_TRUE(lib.getSelectionFormula(job, &h, &length));
  EXPECT_LT(length, 3);
  EXPECT_EQ(lib.handleText(h, length), "");
}
