/*
 * Adds rows to the harness's demo tables, opens one document inside the program's main frame and
 * keeps it on the screen for a picture. The rows go in before the document is opened, and
 * keepOnScreen comes last because the harness is destroyed when the test returns. The DISABLED_
 * prefix makes Google Test pass over both tests unless disabled tests are asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

// Not run by default: the communication log of a morning's transmission,
// inside the program's main frame, for shots/shot.sh.
TEST(ShowOnScreen, DISABLED_RasLogWindow) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO communication log");
  namespace rc = col::raslog;
  // The fields are kept as text, as they go into the table; start is 1000000 plus the seconds of
  // the day, so 1025210 is 07:00:10.
  struct Line {
    const char* start;
    const char* seconds;
    const char* descr;
    const char* file;
    const char* size;
    const char* status;
  };
  const Line lines[] = {
      {"1025210", "", "Session", "", "", "Failed"},
      {"1025260", "212", "Session", "", "", "Completed"},
      {"1025285", "3", "Rec: MOH", "E1234567.001", "1840", "Completed"},
      {"1025289", "2", "Rec: MSG", "M0000012.001", "612", "Completed"},
      {"1025292", "", "Snd: MOH", "H1234567.001", "20480", "Failed"},
      {"1025301", "4", "Snd: OBEC", "A0000007.001", "1254", "Completed"},
  };
  for (const Line& l : lines) {
    d.addRow(tbl::kRaslog, {{rc::kDate, "20240315"},
                            {rc::kStart, l.start},
                            {rc::kSeconds, l.seconds},
                            {rc::kDescr, l.descr},
                            {rc::kFile, l.file},
                            {rc::kSize, l.size},
                            {rc::kStatus, l.status}});
  }
  // Left empty, as the log is opened without choosing a row.
  Record none;
  DocumentFrame::get().openDocument(doc::kRasLog, none);
  d.keepOnScreen();
}

// Not run by default: a colleague's message to the demo practice's first
// doctor, read, for shots/shot.sh.
TEST(ShowOnScreen, DISABLED_MailDocument) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO mail");
  std::vector<Record> doctors = d.rows(tbl::kDoctor, tag::doctor::kProvider);
  ASSERT_FALSE(doctors.empty());
  auto* frame = dynamic_cast<MainFrame*>(*Qel::pApplic());
  ASSERT_NE(frame, nullptr);
  // The message below carries the provider number of this same doctor, so the mail belongs to the
  // one who is logged on.
  frame->logOn.doctorRecord = doctors[0];
  namespace mc = col::mail;
  const std::string key = d.addRow(
      tbl::kMail,
      {{mc::kDoctor, DocumentHarness::str(doctors[0], col::doctor::kProvider)}, {mc::kState, "R"}, {mc::kType, "M"},
       {mc::kToname, DocumentHarness::str(doctors[0], col::doctor::kSurname)}, {mc::kFromprov, "333333"},
       {mc::kFromgroup, "5678"}, {mc::kFromname, "CLARK, C"}, {mc::kSubject, "Mrs. Tremblay's referral"},
       {mc::kDate, "20240315"}, {mc::kTime, "1034200"},
       {mc::kText, "Thank you for sending Mrs. Tremblay. I saw her this morning; her results are in\r\n"
                   "and I have written to her family doctor.\r\n\r\nCarol Clark"}});
  d.gui().pumpPending();
  // Only the key that addRow returned is filled in; the document has to find the message's other
  // fields from it.
  Record message;
  message.setString(String(key.c_str()), mc::kKey);
  DocumentFrame::get().openDocument(doc::kMail, message);
  d.keepOnScreen();
}
