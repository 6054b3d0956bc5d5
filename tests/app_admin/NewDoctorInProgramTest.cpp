// Through the program on the demo practice: the day access code opens the
// support mode, whose switch lets a new billing doctor be given a provider
// number; the doctor's claim then goes into a claim file of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/admin/AccessCodeWindow.h"
#include "app/admin/CardReaderSetupWindow.h"
#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFind.h"
#include "app/ministry/MohProcessingWindow.h"
#include "app/reference/DoctorWindow.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Box.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_admin/AdminBoxes.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::answerBox;
using kvo::test::DocumentHarness;
using kvo::test::readFile;
using kvo::test::GuiHarness;

namespace {

// Lists the plain files of a folder. A folder that does not exist gives an empty list, so the
// caller's count check fails instead of the listing.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    // Skipping directories also drops the "." and ".." entries that the search returns.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}

// Runs the whole program with its main frame over a demo practice of five patients. Windows are
// opened through the frame's openers and password boxes are answered from a queue, so an answer
// must be queued before the step that raises its box.
class NewDoctorInProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    DocumentHarness::Options o;
    o.demo = true;
    o.demoPatients = 5;
    o.mainFrame = true;
    d = std::make_unique<DocumentHarness>(o);
    frame = MainFrame::instance();
    ASSERT_NE(frame, nullptr);
    // The code is read from the frame and not written down here, because it changes with the day.
    // The support password is an operation number followed by these nine characters.
    code = frame->dayAccessCode().pText();
    ASSERT_EQ(code.size(), 9u);
  }
  // The switch is a static that outlives the harness. Left on, it would let a later test edit
  // doctors without having opened support mode.
  void TearDown() override { Qel::editDoctor = 0; }

  void answer(const std::string& typed, int command = Message::kCommandOk) { answerBox(*d, typed, command); }
  // The answer goes in first, as the support command opens the password box and waits in it.
  void support(const std::string& typed) {
    answer(typed);
    GuiHarness::command(d->gui().applicWindow(), cmd::kSupport);
    d->gui().pumpPending();
  }
  // A due claim of the demo practice, given to the doctor.
  std::string giveClaimTo(const std::string& doctorKey) {
    // Looks for a claim with status C, payer 0000000000, no pay program and a date not after 15
    // March 2024. The first match is given to the doctor and its key returned; an empty string
    // means there was none.
    for (Record& c : d->rows(tbl::kClaim)) {
      if (DocumentHarness::str(c, col::claim::kStatus) != "C" ||
          DocumentHarness::str(c, col::claim::kPayer) != "0000000000" || c.getLong(col::claim::kPayprog) != 0 ||
          c.getLong(col::claim::kClaimdate) > DocumentHarness::day(2024, 3, 15)) {
        continue;
      }
      const std::string key = DocumentHarness::str(c, 0);
      // The view links just two columns, so in its records column 0 is the claim key and column 1
      // the doctor. That is why the doctor is set at 1 below and not at col::claim::kDoctor.
      List links(1);
      links.insert(new Link(0, Link::linkCharacter, col::claim::kClaimkey, 0, 0));
      links.insert(new Link(1, Link::linkCharacter, col::claim::kDoctor, 0, 0));
      Vue view;
      view.setLinks(links);
      List paths(1);
      paths.insert(new String(d->tablePath(tbl::kClaim).c_str()));
      view.setDataBases(paths);
      // The seek goes by index 0 with the claim key as the sought text.
      view.body()->indexNumber = 0;
      String sought(key.c_str());
      int found = 0;
      Record row = view.seek(sought, found);
      row.setString(String(doctorKey.c_str()), 1);
      String written;
      view.write(row, written);
      return key;
    }
    return std::string();
  }

  std::unique_ptr<DocumentHarness> d;
  MainFrame* frame = nullptr;
  std::string code;
};

TEST_F(NewDoctorInProgram, TheDayCodeOpensSupportModeAndANewDoctorBillsIntoItsOwnClaimFile) {
  // Operation 161 with nine zeros has the right length but not the day code. The empty answer
  // after it is for the box that reports the refusal.
  answer("161000000000");
  answer("");
  GuiHarness::command(d->gui().applicWindow(), cmd::kSupport);
  d->gui().pumpPending();
  ASSERT_EQ(d->boxes.size(), 2u);
  EXPECT_EQ(d->boxes[1].text, "ACCESS REFUSED: Invalid QIRA password");
  EXPECT_EQ(Qel::editDoctor, 0);
  // Clearing the boxes lets the next count cover the accepted password alone.
  d->boxes.clear();

  support("161" + code);
  EXPECT_EQ(Qel::editDoctor, 1) << "the day code and operation 161";
  EXPECT_EQ(d->boxes.size(), 1u) << "a switch shows no wait window and no end message";

  // The password is queued just when it will be asked for. An unused answer would stay in the
  // queue and go to a later box.
  if (!frame->isSupervisorAccepted()) answer(code);
  Record none;
  auto* doctors = dynamic_cast<DoctorWindow*>(frame->openers.open(doc::kDoctors, none));
  ASSERT_NE(doctors, nullptr);
  d->gui().pumpPending();
  using D = DoctorWindow;
  // These are the fields that support mode has to open for a new doctor. Asserting it first keeps
  // the typing below from going into disabled fields.
  for (int field : {D::kProvider, D::kGroup, D::kSpecialty, D::kOperator}) {
    ASSERT_TRUE(DocumentHarness::control(doctors, field)->isWindowEnabled()) << "record field " << field;
  }
  d->setText(doctors, D::kSurname, "NEWMAN");
  d->setText(doctors, D::kFirstName, "NORA");
  d->setText(doctors, D::kProvider, "045678");
  d->setText(doctors, D::kSpecialty, "00");
  d->setText(doctors, D::kOffice, "N");
  d->press(doctors, Dialog::kSave);
  std::string doctorKey;
  // The key is given to the row when it is saved, so it is looked up by the provider number just
  // typed.
  for (Record& r : d->rows(tbl::kDoctor)) {
    if (DocumentHarness::str(r, col::doctor::kProvider) == "045678") doctorKey = DocumentHarness::str(r, 0);
  }
  ASSERT_FALSE(doctorKey.empty()) << "the new doctor is saved with the provider number";
  doctors->pDialog()->close();
  d->gui().pumpPending();

  const std::string claimKey = giveClaimTo(doctorKey);
  ASSERT_FALSE(claimKey.empty());
  // The tables were re-indexed today: the run starts without the question.
  Date today;
  today.today();
  frame->settings.writeFlag(SiteSettings::kLastIndex, today.dayNumber);
  auto* batch = dynamic_cast<MohProcessingWindow*>(frame->openers.open(doc::kMohProcessing, none));
  ASSERT_NE(batch, nullptr);
  d->click(batch->selectAllButton);
  d->click(batch->billClaimsBox);
  d->click(batch->completedBox);
  // Twelve Cancels stand ready for boxes that the run may raise. How many are used is not checked.
  for (int i = 0; i < 12; ++i) answer("", Message::kCommandCancel);
  // The guard is set before the start button is pressed, so the loop can ask whether the window
  // still exists before it reaches for the engine through batch.
  WindowGuard open(batch->pDialog());
  d->click(batch->startButton);
  // The run advances through the clock and the message queue, so both are driven here. After 5000
  // rounds the loop gives up, and the checks below then decide.
  for (int i = 0; i < 5000 && open.alive() && batch->engine().isRunning(); ++i) {
    d->gui().advanceClock(100);
    d->gui().pumpPending();
  }
  const std::string outbox = d->dataDirectory() + "RAS\\DRS\\045678\\OUT\\MOH";
  const std::vector<std::string> files = filesIn(outbox);
  ASSERT_EQ(files.size(), 1u) << "the new doctor's own claim file";
  const std::string bytes = readFile(outbox + "\\" + files[0]);
  // rfind with position 0 looks at the start of the text alone, so this means that the file begins
  // with HEBV03.
  EXPECT_EQ(bytes.rfind("HEBV03", 0), 0u);
  // The search is limited to the first 79 characters, so a provider number further down the file
  // would not satisfy it.
  EXPECT_NE(bytes.substr(0, 79).find("045678"), std::string::npos) << "the batch header names the provider";
  for (Record& c : d->rows(tbl::kClaim)) {
    if (DocumentHarness::str(c, 0) != claimKey) continue;
    // The claim had status C when giveClaimTo picked it, so T shows that this run took it.
    EXPECT_EQ(DocumentHarness::str(c, col::claim::kStatus), "T");
  }
}

TEST_F(NewDoctorInProgram, TheLocksmithShowsTheCodeOnlyBehindTheSupervisorsPassword) {
  // Acceptance is withdrawn and column 1 of the set-up record filled, so that opening the window
  // has to ask for the password.
  frame->guard.setSupervisorAccepted(0);
  frame->settings.setupRecord.setString(String("not blank"), 1);
  // The wrong password uses two answers, one for the password box and one for the refusal after
  // it. The later attempt needs just the day code.
  answer("wrong");
  answer("");
  Record none;
  EXPECT_EQ(frame->openers.open(doc::kAccessCode, none), nullptr);
  answer(code);
  auto* locksmith = dynamic_cast<AccessCodeWindow*>(frame->openers.open(doc::kAccessCode, none));
  ASSERT_NE(locksmith, nullptr) << "the day code is the supervisor's password too";
}

}  // namespace

namespace {

// A save in the card-reader set-up has the frame read the settings again
// at its next idle call, with the chosen positions turned into the line's
// settings.
TEST_F(NewDoctorInProgram, ACardReaderSaveReloadsTheFramesSettings) {
  Record none;
  auto* w = dynamic_cast<CardReaderSetupWindow*>(frame->openers.open(doc::kCardReaderSetup, none));
  ASSERT_NE(w, nullptr);
  d->gui().pumpPending();
  Window* baud = DocumentHarness::control(w, CardReaderSetupWindow::kBaudRate);
  ASSERT_NE(baud, nullptr);
  // The rates are the child windows of the baud control. There are seven, so index 6 is the last,
  // which the check at the end expects to mean 19200.
  std::vector<Window*> rates = Box::windowsOf(baud->childList());
  ASSERT_EQ(rates.size(), 7u);
  // If the demo practice already had 19200, the check after the save would prove nothing.
  ASSERT_NE(frame->setupRecord().getLong(col::setup::kCrbaud), 19200);
  d->click(rates[6]);
  d->press(w, Dialog::kSave);
  // The frame reloads when idle, so the clock and the messages are driven until the settings are
  // loaded, for at most 50 rounds.
  for (int i = 0; i < 50 && !frame->settings.isLoaded(); ++i) {
    d->gui().advanceClock(10);
    d->gui().pumpPending();
  }
  ASSERT_EQ(frame->settings.isLoaded(), 1);
  EXPECT_EQ(frame->setupRecord().getLong(col::setup::kCrbaud), 19200);
}

}  // namespace
