/*
 * These tests run the upgrade package processor over real files in a data directory, with a
 * recording callback for the mail transport. A test builds a Station, puts packages into its inbox
 * with receive, and drives the processor with pass. It then checks where the files ended up, which
 * programs recorded a start, and what the mail table, message boxes and log hold. An answer to an
 * expected message box has to be queued before the pass that shows it, and a package counts as
 * fully received once it is read-only.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/comms/CodeUpgradeProcessor.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tools/upsign/SigningKey.h"
#include "tests/app_upgrade/UpgradeFiles.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using S = DocumentHarness;
namespace uf = upgradefiles;
namespace dc = col::doctor;
namespace mc = col::mail;

namespace {

// One call of the processor's sendMail, noted before the result is decided, so a send that is made
// to fail is listed here too.
struct SentMail {
  std::string doctor, text;
};

// A practice with two groups and two doctors without a group, one of them
// without dial-up; its code inbox and a processor over it.
struct Station {
  // Declared before the processor, so the harness is built first and destroyed last.
  DocumentHarness d;
  SigningKey key;
  std::string data, inbox, archive, keyPath, program;
  CodeUpgradeProcessor p;
  std::vector<SentMail> sent;
  // What sendMail returns. With 0 the callback also leaves the file name of the mail unset, as for
  // a message file that could not be written.
  int sendResult = 1;

  // The key is generated before its public half is written for the processor to read. The
  // callbacks capture this, so a Station must stay where it was built and not be copied or moved.
  // The ARC folder is not among those made here.
  Station() {
    data = d.frame().dataDirectory;
    uf::makeFolders(data, "RAS\\IN\\CODE");
    inbox = data + "RAS\\IN\\CODE\\";
    archive = inbox + "ARC\\";
    keyPath = data + "KVOUP.KEY";
    uf::makeFolders(data, "PROGRAM");
    program = data + "PROGRAM\\UPGRADE\\";
    key.generate();
    key.writePublicKey(keyPath);
    // HARTLEY and ABBOTT share group 1234 and get one notice between them, CHEN stands for 5678.
    // Group 0000 means no group, so DUBOIS gets a notice alone, and EVANS gets none because of the
    // last flag. That makes three notices for each package started.
    doctor("HARTLEY", "JOHN", "111111", "1234", "0");
    doctor("ABBOTT", "MARY", "222222", "1234", "0");
    doctor("CHEN", "LI", "333333", "5678", "0");
    doctor("DUBOIS", "ANNE", "444444", "0000", "0");
    doctor("EVANS", "TOM", "555555", "0000", "1");
    p.dataDirectory = [this] { return data; };
    p.publicKeyPath = keyPath;
    p.privateFolder = program;
    // Compared with the number in the package name: KVOUP700 is newer than 699, while KVOUP699 and
    // KVOUP002 are refused.
    p.runningVersion = 699;
    // The file name is written into the caller's record, so it reaches the mail table only if the
    // processor stores the record after sending.
    p.sendMail = [this](Record& mail, String& text) {
      sent.push_back({S::str(mail, mc::kDoctor), std::string(text.pText())});
      if (sendResult) mail.setString(String("RAS\\DRS\\1234\\OUT\\MSG\\00.001"), mc::kFilename);
      return sendResult;
    };
  }

  void doctor(const char* surname, const char* first, const char* provider, const char* group, const char* noRas) {
    d.addRow(tbl::kDoctor, {{dc::kSurname, surname}, {dc::kFirstname, first}, {dc::kProvider, provider},
                            {dc::kGroupno, group}, {dc::kNoras, noRas}});
  }

  // A package received into the inbox: the stand-in program, signed or not,
  // read-only once complete.
  void receive(const std::string& name, bool isSigned, bool isComplete = true) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // without the package.
    ASSERT_TRUE(uf::placeProbe(inbox + name));
    // Replaces the last four characters, so KVOUP700.EXE gets KVOUP700.SIG. The name must
    // therefore end in a dot and three letters.
    const std::string signature = inbox + name.substr(0, name.size() - 4) + ".SIG";
    if (isSigned) {
      ASSERT_TRUE(key.sign(inbox + name, signature));
    }
    // Returning here leaves both files writable, which is how a package still being received looks
    // to the processor.
    if (!isComplete) return;
    uf::setReadOnly(inbox + name);
    if (isSigned) uf::setReadOnly(signature);
  }

  // Runs one pass to its end and can be called again on the same Station. The limit of 100 steps
  // turns a processor that never finishes into a failed test instead of a hang.
  void pass() {
    p.beginPass();
    for (int step = 0; step < 100 && !p.isDone(); ++step) p.continueWork();
    EXPECT_TRUE(p.isDone());
  }

  std::string log() { return uf::read(data + "LOG\\LOG.TXT"); }
};

}  // namespace

TEST(CodeUpgradeReceiver, ArchivesVerifiesAndStartsASignedPackageThenSendsTheNotices) {
  Station s;
  s.receive("KVOUP700.EXE", true);
  s.pass();
  EXPECT_FALSE(uf::exists(s.inbox + "KVOUP700.EXE"));
  // Started from the program's own folder, it left the archive the
  // launcher looks in.
  EXPECT_FALSE(uf::exists(s.archive + "KVOUP700.EXE"));
  EXPECT_FALSE(uf::exists(s.archive + "KVOUP700.SIG"));
  EXPECT_TRUE(uf::starts(s.archive, false).empty());
  // The probe records the command line it was started with, which shows both the folder it ran
  // from and the arguments it was given.
  const std::vector<std::string> started = uf::starts(s.program);
  ASSERT_EQ(started.size(), 1u);
  // The folder's closing backslash reaches the package as it is.
  EXPECT_EQ(started[0], "\"" + s.program + "KVOUP700.EXE\" -o " + s.program);
  EXPECT_EQ(uf::read(s.program + "KVOUP700.EXE"), uf::read(uf::binFolder() + "upgrade_probe.exe"));

  std::vector<Record> mail = s.d.rows(tbl::kMail);
  ASSERT_EQ(mail.size(), 3u);
  std::vector<std::string> accounts;
  for (Record& m : mail) accounts.push_back(S::str(m, mc::kFromprov) + "/" + S::str(m, mc::kFromgroup));
  // The doctor without a group comes first, then one doctor for each group. HARTLEY signs for
  // 1234, so ABBOTT has no row.
  EXPECT_EQ(accounts, (std::vector<std::string>{"444444/0000", "111111/1234", "333333/5678"}));
  Record& first = mail[0];
  EXPECT_EQ(S::str(first, mc::kDoctor), "444444");
  EXPECT_EQ(S::str(first, mc::kState), "S");
  EXPECT_EQ(S::str(first, mc::kType), "M");
  EXPECT_EQ(S::str(first, mc::kToname), "KVO Inc. Customer Services");
  EXPECT_EQ(S::str(first, mc::kFromname), "DUBOIS, A");
  EXPECT_EQ(S::str(first, mc::kSubject), "Upgrade KVOUP700.EXE");
  EXPECT_EQ(S::str(first, mc::kText), "KVOUP700.EXE has now been received and processed.");
  EXPECT_EQ(S::str(first, mc::kTime), "1032400");
  EXPECT_EQ(first.getLong(mc::kDate), S::day(2024, 3, 15));
  EXPECT_EQ(first.getLong(mc::kEdittime), 32400);
  // This is the name the sendMail callback set, so the row was stored after the mail had been
  // sent.
  EXPECT_EQ(S::str(first, mc::kFilename), "RAS\\DRS\\1234\\OUT\\MSG\\00.001");
  ASSERT_EQ(s.sent.size(), 3u);
  EXPECT_EQ(s.sent[0].text, "KVOUP700.EXE has now been received and processed.");
}

TEST(CodeUpgradeReceiver, LeavesAPackageStillBeingWrittenAndHandlesTwoInOnePass) {
  Station s;
  s.receive("KVOUP700.EXE", true, false);
  s.pass();
  EXPECT_TRUE(uf::exists(s.inbox + "KVOUP700.EXE"));
  EXPECT_FALSE(uf::exists(s.archive + "KVOUP700.EXE"));
  EXPECT_TRUE(uf::starts(s.program, false).empty());

  // Making both files read-only completes the first package by hand, so the next pass finds two
  // ready ones.
  uf::setReadOnly(s.inbox + "KVOUP700.EXE");
  uf::setReadOnly(s.inbox + "KVOUP700.SIG");
  s.receive("KVOUP701.EXE", true);
  // Stepped by hand instead of through pass, to look at the state between the two packages.
  s.p.beginPass();
  s.p.continueWork();
  // The first package has ended before the second empties the archive.
  EXPECT_EQ(uf::starts(s.program).size(), 1u);
  for (int step = 0; step < 100 && !s.p.isDone(); ++step) s.p.continueWork();
  EXPECT_FALSE(uf::exists(s.inbox + "KVOUP700.EXE"));
  EXPECT_FALSE(uf::exists(s.inbox + "KVOUP701.EXE"));
  // Both were started once and neither waits to be started again.
  for (const char* name : {"KVOUP700.EXE", "KVOUP700.SIG", "KVOUP701.EXE", "KVOUP701.SIG"})
    EXPECT_FALSE(uf::exists(s.archive + name)) << name;
  // The second package may still be running when the pass is done, so its record is awaited for up
  // to 1200 times 50 ms, about a minute.
  for (int i = 0; i < 1200 && uf::starts(s.program, false).size() < 2; ++i) Sleep(50);
  EXPECT_EQ(uf::starts(s.program).size(), 2u);
  // Two packages with three notices each.
  EXPECT_EQ(s.d.rows(tbl::kMail).size(), 6u);
}

TEST(CodeUpgradeReceiver, RefusesAnUnsignedOrAlteredPackageUnrunAndTellsTheUser) {
  for (const bool isAltered : {false, true}) {
    Station s;
    // The flag also serves as isSigned: the first round has no signature at all, the second has a
    // genuine one whose package is changed afterwards.
    s.receive("KVOUP700.EXE", isAltered);
    if (isAltered) {
      // A read-only file cannot be written, so the attribute is taken off for the change and put
      // back below. Without it the package would count as unfinished and be left in the inbox.
      SetFileAttributesA((s.inbox + "KVOUP700.EXE").c_str(), FILE_ATTRIBUTE_NORMAL);
      std::string bytes = uf::read(s.inbox + "KVOUP700.EXE");
      // Flips one bit in the middle, so the length stays the same and only the content differs
      // from what was signed.
      bytes[bytes.size() / 2] ^= 1;
      uf::write(s.inbox + "KVOUP700.EXE", bytes);
      uf::setReadOnly(s.inbox + "KVOUP700.EXE");
    }
    s.d.answer(Message::kAnswerOk);
    s.pass();
    EXPECT_EQ(s.d.answersLeft(), 0);
    ASSERT_EQ(s.d.boxTitles(), (std::vector<std::string>{"Code Upgrade"}));
    EXPECT_FALSE(uf::exists(s.archive + "KVOUP700.EXE"));
    EXPECT_TRUE(uf::exists(s.archive + "REJECTED\\KVOUP700.EXE"));
    // A signature follows its package into REJECTED. In the unsigned round there is none to move.
    EXPECT_EQ(uf::exists(s.archive + "REJECTED\\KVOUP700.SIG"), isAltered);
    // Gives a package started by mistake time to leave its record before the checks that nothing
    // ran.
    Sleep(300);
    EXPECT_TRUE(uf::starts(s.archive, false).empty());
    EXPECT_TRUE(uf::starts(s.archive + "REJECTED\\", false).empty());
    EXPECT_TRUE(uf::starts(s.program, false).empty());
    EXPECT_TRUE(s.d.rows(tbl::kMail).empty());
    EXPECT_NE(s.log().find("KVOUP700.EXE was not started"), std::string::npos);
    // A package that came alone is told apart from one whose signature is
    // wrong.
    const char* reason = isAltered ? "its signature does not match" : "no signature came with it";
    ASSERT_EQ(s.d.boxes.size(), 1u);
    EXPECT_NE(s.d.boxes[0].text.find(reason), std::string::npos) << s.d.boxes[0].text;
    EXPECT_NE(s.log().find(reason), std::string::npos);
  }
}

// A signed package renamed to a higher version, or one not newer than the
// running program, is never started: a signature names its package and
// version.
TEST(CodeUpgradeReceiver, RefusesARenamedPackageAndOneNotNewerThanTheProgram) {
  // The first case has a version above 699, so only the name in the signature can stop it. The
  // other two are validly signed under their own names and fail on the version alone: 699 equals
  // the running program and 002 is below it.
  const struct {
    const char* signedAs;
    const char* receivedAs;
    const char* message;
  } cases[] = {
      {"KVOUP702.EXE", "KVOUP999.EXE", "KVOUP999.EXE was not started: its signature"},
      {"KVOUP699.EXE", "KVOUP699.EXE", "KVOUP699.EXE was not started: it is not newer"},
      {"KVOUP002.EXE", "KVOUP002.EXE", "KVOUP002.EXE was not started: it is not newer"},
  };
  for (const auto& c : cases) {
    Station s;
    s.receive(c.signedAs, true, false);
    const std::string from = std::string(c.signedAs).substr(0, 8);
    const std::string to = std::string(c.receivedAs).substr(0, 8);
    if (from != to) {
      MoveFileA((s.inbox + from + ".EXE").c_str(), (s.inbox + to + ".EXE").c_str());
      MoveFileA((s.inbox + from + ".SIG").c_str(), (s.inbox + to + ".SIG").c_str());
    }
    // Only the package is made read-only. No transmission is reported in this test, so it does not
    // wait for its signature to be marked complete.
    uf::setReadOnly(s.inbox + to + ".EXE");
    s.d.answer(Message::kAnswerOk);
    s.pass();
    EXPECT_EQ(s.d.answersLeft(), 0) << c.receivedAs;
    EXPECT_TRUE(uf::exists(s.archive + "REJECTED\\" + to + ".EXE")) << c.receivedAs;
    Sleep(300);
    EXPECT_TRUE(uf::starts(s.program, false).empty()) << c.receivedAs;
    EXPECT_TRUE(uf::starts(s.archive + "REJECTED\\", false).empty()) << c.receivedAs;
    EXPECT_TRUE(s.d.rows(tbl::kMail).empty()) << c.receivedAs;
    EXPECT_NE(s.log().find(c.message), std::string::npos) << s.log();
  }
}

// During a transmission the package comes in before its signature: it is
// left while the signature is missing or still being copied (the copy sets
// the system attribute first and read-only at its end), and taken once the
// signature is whole or once no transmission could bring one.
TEST(CodeUpgradeReceiver, APackageWaitsForItsSignatureWhileATransmissionRuns) {
  Station s;
  int isTransmitting = 1;
  // Captured by reference, so setting the variable to 0 further down ends the transmission for the
  // processor as well.
  s.p.isTransmitting = [&isTransmitting] { return isTransmitting; };
  const std::string package = s.inbox + "KVOUP700.EXE";
  const std::string signature = s.inbox + "KVOUP700.SIG";
  ASSERT_TRUE(uf::placeProbe(package));
  uf::setReadOnly(package);
  // Kept under another extension, so the processor sees no signature until the test writes one.
  // The signature names the package, not the file it is stored in.
  ASSERT_TRUE(s.key.sign(package, s.inbox + "KVOUP700.KEEP"));
  const struct {
    const char* moment;
    DWORD attributes;
  } waits[] = {{"not yet there", 0}, {"copy begun", FILE_ATTRIBUTE_SYSTEM}, {"copying", FILE_ATTRIBUTE_NORMAL}};
  for (const auto& w : waits) {
    if (w.attributes) {
      // Ten bytes stand for a copy that has only begun. If the processor read them it would refuse
      // the package, so an empty box list shows that it waited.
      uf::write(signature, uf::read(s.inbox + "KVOUP700.KEEP").substr(0, 10));
      SetFileAttributesA(signature.c_str(), w.attributes);
    }
    s.pass();
    EXPECT_TRUE(uf::exists(package)) << w.moment;
    EXPECT_TRUE(s.d.boxes.empty()) << w.moment;
    EXPECT_FALSE(uf::exists(s.archive + "REJECTED\\KVOUP700.EXE")) << w.moment;
  }
  SetFileAttributesA(signature.c_str(), FILE_ATTRIBUTE_NORMAL);
  uf::write(signature, uf::read(s.inbox + "KVOUP700.KEEP"));
  uf::setReadOnly(signature);
  s.pass();
  EXPECT_FALSE(uf::exists(package));
  EXPECT_EQ(uf::starts(s.program).size(), 1u);
  EXPECT_TRUE(s.d.boxes.empty());

  // A package whose signature never came is refused once the transmission
  // has ended, as unsigned.
  s.receive("KVOUP701.EXE", false);
  // The transmission still runs, so the missing signature may yet come and the package stays in
  // the inbox without a message.
  s.pass();
  EXPECT_TRUE(uf::exists(s.inbox + "KVOUP701.EXE"));
  isTransmitting = 0;
  s.d.answer(Message::kAnswerOk);
  s.pass();
  EXPECT_TRUE(uf::exists(s.archive + "REJECTED\\KVOUP701.EXE"));
  ASSERT_EQ(s.d.boxes.size(), 1u);
  EXPECT_NE(s.d.boxes[0].text.find("no signature came with it"), std::string::npos);
}

TEST(CodeUpgradeReceiver, AFailedStartIsLoggedAndSendsNoNotice) {
  Station s;
  uf::write(s.inbox + "KVOUP700.EXE", "not a program");
  // The signature is valid for this text, so the package passes the check and fails only when
  // Windows is asked to run it. It then stays in the archive and is not moved to REJECTED.
  ASSERT_TRUE(s.key.sign(s.inbox + "KVOUP700.EXE", s.inbox + "KVOUP700.SIG"));
  uf::setReadOnly(s.inbox + "KVOUP700.EXE");
  s.pass();
  EXPECT_TRUE(uf::exists(s.archive + "KVOUP700.EXE"));
  EXPECT_TRUE(s.sent.empty());
  EXPECT_TRUE(s.d.rows(tbl::kMail).empty());
  EXPECT_NE(s.log().find("KVOUP700.EXE could not be started"), std::string::npos);
}

TEST(CodeUpgradeReceiver, ANoticeWhoseMailFileFailedIsNotStored) {
  Station s;
  s.sendResult = 0;
  s.receive("KVOUP700.EXE", true);
  s.pass();
  EXPECT_EQ(uf::starts(s.program).size(), 1u);
  // All three sends are tried, so one failure does not hold back the notices of the other
  // accounts.
  EXPECT_EQ(s.sent.size(), 3u);
  EXPECT_TRUE(s.d.rows(tbl::kMail).empty());
}

TEST(CodeUpgradeReceiver, AMissingInboxEndsThePassAtOnce) {
  Station s;
  // RemoveDirectoryA removes only an empty folder, which the inbox still is here.
  RemoveDirectoryA(s.inbox.c_str());
  s.pass();
  EXPECT_EQ(s.p.inboxFolder().length(), 0u);
}
