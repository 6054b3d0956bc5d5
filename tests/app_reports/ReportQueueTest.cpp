#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/admin/ScreenPreviewWindow.h"
#include "app/documents/PrintOptionsDialog.h"
#include "app/documents/ReportQueue.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/services/ReportBeep.h"
#include "framework/services/ReportWrapper.h"
#include "framework/ui/Box.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/EditDate.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// Shows its three parameters and counts the doctors.
const char* kEchoTemplate = R"(REPORT "Echo"
PAGE LENGTH 60 WIDTH 80
TABLE DOCTOR LOCATION "DOCTOR.DBF"
FORMULA param1 = ''
FORMULA param2 = ''
FORMULA param3 = ''
SELECT {DOCTOR.KEY} <> "-"
BAND REPORTHEADER
  LINE AT 1 "1=" + {@param1}
  LINE AT 1 "2=" + {@param2}
  LINE AT 1 "3=" + {@param3}
END
)";

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The parameter lines of an echo export.
std::string echoed(const std::string& path) {
  std::istringstream lines(readFile(path));
  std::string line, out;
  while (std::getline(lines, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
    if (line.size() > 1 && line[1] == '=') out += (out.empty() ? "" : " ") + line;
  }
  return out;
}

int beeps = 0;
void countBeep() { ++beeps; }

using Parameter = std::variant<std::string, long>;

// What the queue told its listeners, in order: D done, P preview, with the
// description of the job being run.
struct Heard : Object {
  explicit Heard(ReportQueue& q) : queue(q) {}
  void done(Event&) {
    events.push_back("D " + std::string(queue.currentDescription.pText()));
    exported.push_back(queue.exportedFile.pText());
  }
  void shown(Event&) { events.push_back("P " + std::string(queue.currentDescription.pText())); }
  ReportQueue& queue;
  std::vector<std::string> events;
  // What the queue named as the file each ended job was exported to.
  std::vector<std::string> exported;
};

class Queue : public ::testing::Test {
 protected:
  void SetUp() override {
    data = d.dataDirectory();
    if (!data.empty() && data.back() == '\\') data.pop_back();
    savedData = *Qel::pStringData;
    *Qel::pStringData = String(data.c_str());
    std::ofstream(data + "\\RPT\\ECHO.RPT", std::ios::binary) << kEchoTemplate;
    savedSound = ReportBeep::pSound;
    ReportBeep::pSound = &countBeep;
    beeps = 0;
    queue.open(String(d.tablePath(tbl::kReport).c_str()));
    queue.openPreview = [this]() -> Window* {
      Record none;
      auto* preview = d.open<ScreenPreviewWindow>(none, 0);
      previews.push_back(preview);
      return preview->pDialog();
    };
    CallBack done(&Heard::done, &heard, evReportDone);
    CallBack shown(&Heard::shown, &heard, evReportPreview);
    queue.addListener(done);
    queue.addListener(shown);
  }
  void TearDown() override {
    queue.removeListeners(&heard);
    d.gui().advanceClock(3000);
    ReportBeep::pSound = savedSound;
    *Qel::pStringData = savedData;
  }

  // A REPORT row of docu 10000; no-prompt rows print to their export file.
  std::string addReport(const std::string& description, const std::string& templateName, const std::string& exportFile,
                        bool noPrompt) {
    return d.addRow(tbl::kReport, {{col::report::kDocu, "10000"},
                                   {col::report::kDescriptio, description},
                                   {col::report::kTemplate, templateName},
                                   {col::report::kExportfile, exportFile},
                                   {col::report::kNoprompt, noPrompt ? "1" : "0"},
                                   {col::report::kCopies, "1"}});
  }

  void queueJob(const std::string& description, std::int32_t request, const std::vector<Parameter>& parameters) {
    queue.addJob(String("10000"), String(description.c_str()), request, 0);
    List values(1);
    for (const Parameter& p : parameters) {
      if (const auto* text = std::get_if<std::string>(&p)) {
        values.insert(new String(text->c_str()));
      } else {
        values.insert(new Long(std::get<long>(p)));
      }
    }
    queue.setJobParameters(values);
    queue.arm();
  }

  // Lets the runner and the engine's poll go until the queue has nothing
  // left, or stop() says so.
  void runUntil(const std::function<bool()>& stop) {
    for (int i = 0; i < 400 && !stop(); ++i) {
      d.gui().advanceClock(50);
      d.gui().pumpPending();
    }
  }
  void runAll() {
    runUntil([this] { return queue.jobs.empty() && !queue.wrapper; });
  }

  std::string file(const std::string& name) { return data + "\\" + name; }

  Record reportRow(const std::string& key) {
    for (Record& r : d.rows(tbl::kReport)) {
      if (DocumentHarness::str(r, col::report::kKey) == key) return r;
    }
    return Record();
  }

  // Answers the next print options dialog: play changes the controls.
  void answerOptions(const std::function<void(PrintOptionsDialog*)>& play, int command) {
    d.gui().answerModal([this, play, command](Window* w) {
      auto* dialog = dynamic_cast<PrintOptionsDialog*>(w);
      ASSERT_NE(dialog, nullptr) << "a print options dialog";
      captions.push_back(dialog->getWindowText().pText());
      play(dialog);
      PostMessageA(dialog->hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    });
  }

  DocumentHarness d;
  ReportQueue queue;
  Heard heard{queue};
  std::string data;
  String savedData;
  void (*savedSound)() = nullptr;
  std::vector<ScreenPreviewWindow*> previews;
  std::vector<std::string> captions;
};

long day(int y, int m, int dd) { return DocumentHarness::day(y, m, dd); }

}  // namespace

// Jobs run one after the other in the order they were queued, each with its
// own parameters: the first date parameter is the From date, every later one
// the To date, a blank date "00000000". Nothing is written back for a job
// without a prompt.
TEST_F(Queue, JobsReachTheEngineInOrderWithTheirParameters) {
  const std::string first = addReport("First", "ECHO", file("ONE.TXT"), true);
  addReport("Second", "ECHO", file("TWO.TXT"), true);
  addReport("Third", "ECHO", file("THREE.TXT"), true);
  const std::int32_t request = queue.newRequestId();
  EXPECT_EQ(request, 1);
  queueJob("Third", request, {std::string("C"), day(2024, 3, 1), day(2024, 3, 15)});
  queueJob("First", request, {std::string("A"), day(2024, 1, 2), day(2024, 1, 31)});
  queueJob("Second", request, {0L + DocumentHarness::day(2024, 2, 1), std::string("B"), 1721425L});
  EXPECT_EQ(queue.jobs.size(), 3u);
  EXPECT_EQ(queue.isRunning(), 0);
  runAll();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"D Third", "D First", "D Second"}));
  EXPECT_EQ(echoed(file("THREE.TXT")), "1=C 2=20240301 3=20240315");
  EXPECT_EQ(echoed(file("ONE.TXT")), "1=A 2=20240102 3=20240131");
  EXPECT_EQ(echoed(file("TWO.TXT")), "1=20240201 2=B 3=00000000");
  EXPECT_EQ(d.answersLeft(), 0) << "no dialog for a job without a prompt";
  Record row = reportRow(first);
  EXPECT_EQ(row.getLong(col::report::kCopies), 1);
  EXPECT_EQ(DocumentHarness::str(row, col::report::kExportfile), file("ONE.TXT"));
  EXPECT_EQ(Qel::onModal, 0);
}

// A template the engine cannot open is reported once, in the engine's own
// box, and the queue goes on with the next job.
TEST_F(Queue, AFailedJobIsReportedOnceAndTheNextOneRuns) {
  addReport("Broken", "MISSING", file("BROKEN.TXT"), true);
  addReport("Fine", "ECHO", file("FINE.TXT"), true);
  d.answer(Message::kAnswerOk);
  queueJob("Broken", 0, {std::string("X")});
  queueJob("Fine", 0, {std::string("Y")});
  runAll();
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Report Engine Error"});
  EXPECT_EQ(heard.events, (std::vector<std::string>{"D Broken", "D Fine"}));
  EXPECT_EQ(heard.exported, (std::vector<std::string>{"", file("FINE.TXT")})) << "only a file that was written";
  EXPECT_EQ(echoed(file("FINE.TXT")), "1=Y 2= 3=");
  EXPECT_EQ(d.answersLeft(), 0);
}

// The dialog's choices reach the engine and the job's row: the dates
// replace the date parameters, the file named is written, the copies run
// the job that many times; Docu #, description and template stay.
TEST_F(Queue, ThePrintOptionsReachTheEngineAndTheRow) {
  const std::string key = addReport("Chosen options for the claims of the month here", "ECHO", "", false);
  answerOptions(
      [this](PrintOptionsDialog* o) {
        EXPECT_EQ(o->datesEnabled, 1);
        EXPECT_EQ(o->fromEdit->getWindowLong(), day(2024, 3, 1));
        o->fromEdit->setWindowLong(day(2024, 2, 1));
        o->fileEdit->setWindowText(file("CHOSEN.TXT").c_str());
        o->copiesEdit->setWindowText("2");
        o->beepBox->setCheck(1, 0);
      },
      PrintOptionsDialog::kCommandOk);
  queueJob("Chosen options for the claims of the month here", queue.newRequestId(),
           {day(2024, 3, 1), day(2024, 3, 31), std::string("Z")});
  runAll();
  EXPECT_EQ(captions, std::vector<std::string>{"Chosen options for the claims of the mon"});
  EXPECT_EQ(heard.events.size(), 2u) << "two copies";
  EXPECT_EQ(echoed(file("CHOSEN.TXT")), "1=20240201 2=20240331 3=Z");
  EXPECT_GT(beeps, 0);
  Record row = reportRow(key);
  EXPECT_EQ(row.getLong(col::report::kCopies), 2);
  EXPECT_EQ(DocumentHarness::str(row, col::report::kExportfile), file("CHOSEN.TXT"));
  EXPECT_EQ(row.getLong(col::report::kBeep), 1);
  EXPECT_EQ(DocumentHarness::str(row, col::report::kDocu), "10000");
  EXPECT_EQ(DocumentHarness::str(row, col::report::kTemplate), "ECHO");
  EXPECT_EQ(DocumentHarness::str(row, col::report::kDescriptio), "Chosen options for the claims of the mon");
  EXPECT_EQ(d.answersLeft(), 0);
}

// Cancel drops the job as if it had ended; the next job of the same
// request asks again. A confirmed choice of a request is asked once: the
// later jobs take its Preview choice.
TEST_F(Queue, TheDialogIsAskedOncePerRequestUnlessCancelled) {
  addReport("Alpha", "ECHO", "", false);
  addReport("Beta", "ECHO", "", false);
  addReport("Gamma", "ECHO", "", false);
  answerOptions([](PrintOptionsDialog*) {}, PrintOptionsDialog::kCommandCancel);
  answerOptions([](PrintOptionsDialog* o) { o->previewBox->setCheck(1, 0); }, PrintOptionsDialog::kCommandOk);
  const std::int32_t request = queue.newRequestId();
  queueJob("Alpha", request, {});
  queueJob("Beta", request, {});
  queueJob("Gamma", request, {});
  runUntil([this] { return !heard.events.empty() && heard.events.back() == "P Beta"; });
  ASSERT_EQ(heard.events, (std::vector<std::string>{"D Alpha", "P Beta"}));
  EXPECT_EQ(captions, (std::vector<std::string>{"Alpha", "Beta"}));
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(queue.isRunning(), 0) << "a job on show does not count as running";
  runUntil([] { return false; });
  EXPECT_EQ(previews.size(), 1u) << "the next job waits for the preview";
  previews[0]->pDialog()->close();
  runUntil([this] { return previews.size() == 2 && heard.events.back() == "P Gamma"; });
  EXPECT_EQ(heard.events, (std::vector<std::string>{"D Alpha", "P Beta", "D Beta", "P Gamma"}));
  EXPECT_EQ(captions.size(), 2u) << "asked once for Beta and Gamma";
  ASSERT_EQ(previews.size(), 2u);
  previews[1]->pDialog()->close();
  runAll();
  EXPECT_EQ(d.answersLeft(), 0);
}

// The preview is a document window of the frame, captioned with the job's
// description and filling the client area.
TEST_F(Queue, ThePreviewOpensInTheFrame) {
  addReport("Doctor list", "ECHO", "", false);
  answerOptions([](PrintOptionsDialog* o) { o->previewBox->setCheck(1, 0); }, PrintOptionsDialog::kCommandOk);
  queueJob("Doctor list", queue.newRequestId(), {std::string("P")});
  runUntil([this] { return !heard.events.empty(); });
  ASSERT_EQ(previews.size(), 1u);
  ScreenPreviewWindow* preview = previews[0];
  EXPECT_EQ(std::string(preview->pDialog()->getWindowText().pText()), "Screen Preview: Doctor list");
  EXPECT_NE(Qel::pMdiActive(), nullptr);
  EXPECT_EQ(preview->isA(static_cast<ClassType>(ScreenPreviewWindow::kTypeId)), 1);
  preview->pDialog()->close();
  runAll();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"P Doctor list", "D Doctor list"}));
  EXPECT_TRUE(queue.jobs.empty());
}

// Without a prepared job, parameters and arming do nothing; a job queued
// without a Docu # reads no row.
TEST_F(Queue, NothingHappensWithoutAPreparedJob) {
  List values(1);
  values.insert(new String("x"));
  queue.setJobParameters(values);
  queue.arm();
  EXPECT_TRUE(queue.jobs.empty());
  EXPECT_EQ(queue.runner.active, 0u);
  queue.addJob(String(), String("ignored"), 7, 1);
  ASSERT_EQ(queue.jobs.size(), 1u);
  EXPECT_EQ(std::string(queue.jobs[0]->description.pText()), "");
  EXPECT_EQ(queue.jobs[0]->requestId, 7);
  EXPECT_EQ(queue.jobs[0]->queryMode, 1);
  EXPECT_EQ(std::string(ReportQueue::lookupKey(String("10000"), String("Claims by doctor")).pText()),
            "10000CLAIMS BY DOCTOR                        ");
}

// A choice that names an export file is not carried to the next report of
// the request: the dialog asks again. Without date parameters the dates
// are offered disabled and come back unchanged.
TEST_F(Queue, AnExportFileChosenAsksAgainForTheNextJob) {
  addReport("Alpha", "ECHO", "", false);
  addReport("Beta", "ECHO", "", false);
  int datesOffered = -1;
  answerOptions(
      [&](PrintOptionsDialog* o) {
        datesOffered = o->datesEnabled;
        o->fileEdit->setWindowText(file("A.TXT").c_str());
      },
      PrintOptionsDialog::kCommandOk);
  answerOptions([this](PrintOptionsDialog* o) { o->fileEdit->setWindowText(file("B.TXT").c_str()); },
                PrintOptionsDialog::kCommandOk);
  const std::int32_t request = queue.newRequestId();
  queueJob("Alpha", request, {std::string("1")});
  queueJob("Beta", request, {std::string("2")});
  runAll();
  EXPECT_EQ(captions, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(datesOffered, 0);
  EXPECT_EQ(echoed(file("A.TXT")), "1=1 2= 3=");
  EXPECT_EQ(echoed(file("B.TXT")), "1=2 2= 3=");
  EXPECT_EQ(d.answersLeft(), 0);
}

// One report run for several doctors in one request asks once, also when
// the choice names an export file: each doctor's job writes the file named
// with its doctor's number before the extension, and the row keeps the
// name as it was typed.
TEST_F(Queue, OneReportForSeveralDoctorsAsksOnceAndExportsAFilePerDoctor) {
  const std::string key = addReport("Doctor's Claims", "ECHO", "", false);
  answerOptions([this](PrintOptionsDialog* o) { o->fileEdit->setWindowText(file("DOCCLM.TXT").c_str()); },
                PrintOptionsDialog::kCommandOk);
  const std::int32_t request = queue.newRequestId();
  for (const char* provider : {"111111", "222222", "333333"}) {
    queueJob("Doctor's Claims", request, {std::string(provider)});
    queue.jobs.back()->exportTag = String(provider);
  }
  runAll();
  EXPECT_EQ(captions, std::vector<std::string>{"Doctor's Claims"});
  for (const char* provider : {"111111", "222222", "333333"})
    EXPECT_EQ(echoed(file(std::string("DOCCLM") + provider + ".TXT")), std::string("1=") + provider + " 2= 3=");
  EXPECT_EQ(heard.exported, (std::vector<std::string>{file("DOCCLM111111.TXT"), file("DOCCLM222222.TXT"),
                                                      file("DOCCLM333333.TXT")}));
  Record row = reportRow(key);
  EXPECT_EQ(DocumentHarness::str(row, col::report::kExportfile), file("DOCCLM.TXT"));
  EXPECT_EQ(d.answersLeft(), 0);
}

TEST(ReportQueueFiles, ATagGoesBeforeTheExtension) {
  const struct {
    const char* file;
    const char* tag;
    const char* tagged;
  } cases[] = {
      {"K:\\DOCCLM.PDF", "123456", "K:\\DOCCLM123456.PDF"},
      {"K:\\DOCCLM", "123456", "K:\\DOCCLM123456"},
      {"K:\\OUT.DIR\\DOCCLM", "123456", "K:\\OUT.DIR\\DOCCLM123456"},
      {"K:\\A.B.PDF", "123456 ", "K:\\A.B123456.PDF"},
      {"K:\\DOCCLM.PDF", "", "K:\\DOCCLM.PDF"},
      {"", "123456", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(ReportQueue::taggedFile(String(c.file), String(c.tag)).pText()), c.tagged) << c.file;
}

// A job of many copies shown in the preview is shown once: closing the
// preview (its Cancel) stops it, and the next job of the queue goes on.
TEST_F(Queue, CancelOnThePreviewStopsAJobOfManyCopies) {
  addReport("Copies", "ECHO", "", false);
  addReport("After", "ECHO", file("AFTER.TXT"), true);
  answerOptions(
      [](PrintOptionsDialog* o) {
        o->previewBox->setCheck(1, 0);
        o->copiesEdit->setWindowText("50");
      },
      PrintOptionsDialog::kCommandOk);
  queueJob("Copies", queue.newRequestId(), {});
  queueJob("After", queue.newRequestId(), {std::string("A")});
  runUntil([this] { return previews.size() == 1 && !heard.events.empty(); });
  ASSERT_EQ(previews.size(), 1u);
  previews[0]->pDialog()->close();
  runAll();
  EXPECT_EQ(previews.size(), 1u);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"P Copies", "D Copies", "D After"}));
  EXPECT_EQ(echoed(file("AFTER.TXT")), "1=A 2= 3=");
}

// Cancel and the window's close both answer 1: the job is dropped as if it
// had ended, and nothing is written back.
TEST_F(Queue, CancelAndCloseDropTheJob) {
  const std::string key = addReport("Alpha", "ECHO", "", false);
  for (UINT message : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE)}) {
    d.gui().answerModal([message](Window* w) {
      const WPARAM command = message == WM_COMMAND ? MAKEWPARAM(PrintOptionsDialog::kCommandCancel, 0) : 0;
      PostMessageA(w->hWnd, message, command, 0);
    });
    queueJob("Alpha", queue.newRequestId(), {});
    runAll();
    EXPECT_EQ(PrintOptionsDialog::retCode, PrintOptionsDialog::kCancelled);
  }
  EXPECT_EQ(heard.events, (std::vector<std::string>{"D Alpha", "D Alpha"}));
  EXPECT_EQ(reportRow(key).getLong(col::report::kCopies), 1) << "nothing written back";
  EXPECT_EQ(d.answersLeft(), 0);
}
