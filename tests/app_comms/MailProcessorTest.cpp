// The mail processor over a harness data directory: received mail stored
// once for each doctor it is addressed to, templates and switch files, cut
// and refused files; and sendMail's outbox files read back by it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/comms/MailProcessor.h"
#include "app/comms/SendMail.h"
#include "app/comms/rules/MailMessageFile.h"
#include "app/documents/TableViews.h"
#include "framework/core/Date.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using S = DocumentHarness;
namespace dc = col::doctor;
namespace mc = col::mail;

namespace {

// Creates the parents from the top down, skipping the drive root by starting at index 3. Folders
// that exist already are no trouble, as the results are ignored.
void makeFolders(const std::string& path) {
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  CreateDirectoryA(path.c_str(), nullptr);
}

// Reads the bytes unchanged, so that a file can be compared with what was written or passed on to
// another inbox. A missing file gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Builds a complete mail file. The sender is given as four characters of group and then the
// provider number: "5678333333" is provider 333333 of group 5678. The header names group 1234
// whatever inbox the file is put in. The 34200 seconds are 9:30 in the morning.
std::string message(const std::string& from, const std::string& fromName, const std::string& text) {
  kvo::comms::MailHeader h;
  h.toGroup = "1234";
  h.toName = "Group 1234";
  h.fromGroup = from.substr(0, 4);
  h.fromProvider = from.substr(4);
  h.fromName = fromName;
  h.subject = "Staff meeting";
  h.dateYymmdd = "240315";
  h.seconds = 34200;
  return kvo::comms::mailHeaderBytes(h) + text;
}

// A practice of doctors 111111 and 222225 (twice) in group 1234, 333333 in
// group 5678 and 123456 without group, and its mail processor.
struct Practice {
  // The harness must stay the first member: members are built in this order and destroyed in
  // reverse, so it is there for the whole life of the processor.
  DocumentHarness d;
  std::string data;
  MailProcessor p;

  Practice() {
    data = d.dataDirectory();
    addDoctor("ADAMS", "111111", "1234");
    addDoctor("BAKER", "222225", "1234");
    addDoctor("BAKER", "222225", "1234");
    addDoctor("CLARK", "333333", "5678");
    addDoctor("DUNN", "123456", "0000");
    p.setUp();
  }
  void addDoctor(const char* surname, const char* provider, const char* group) {
    d.addRow(tbl::kDoctor, {{dc::kSurname, surname}, {dc::kProvider, provider}, {dc::kGroupno, group}});
  }
  // A received file, read-only as the transfer leaves it.
  std::string arrive(const std::string& inbox, const std::string& name, const std::string& bytes) {
    makeFolders(data + inbox);
    const std::string path = data + inbox + "\\" + name;
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // marked read-only. A file of the same name still lying there read-only would not be
    // overwritten, and nothing here would tell.
    std::ofstream(path, std::ios::binary) << bytes;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    return path;
  }
  // Runs one whole pass and returns the number of steps. It can be called again after more files
  // arrive, since beginPass starts afresh. At 1000 steps it gives up, leaving the test's own
  // checks to fail.
  int run() {
    p.beginPass();
    int steps = 0;
    while (!p.isDone() && steps < 1000) {
      p.continueWork();
      ++steps;
    }
    return steps;
  }
  // Sorted, so the order of the table doesn't matter. Duplicates are kept on purpose: a message
  // stored twice for one doctor would show as a repeated number.
  std::vector<std::string> mailOwners() {
    std::vector<std::string> owners;
    for (Record& row : d.rows(tbl::kMail)) owners.push_back(S::str(row, mc::kDoctor));
    std::sort(owners.begin(), owners.end());
    return owners;
  }
};

}  // namespace

// Baker has two doctor rows with the same provider number and must still get one copy, so the
// group's three rows make two mail rows. Clark, of group 5678, gets none.
TEST(MailProcessor, GroupMailGoesToEveryDoctorOfTheGroupOnce) {
  Practice s;
  s.arrive("RAS\\DRS\\1234\\IN\\MSG", "333300.001", message("5678333333", "CLARK, Carol", "Friday at noon."));
  s.run();
  EXPECT_EQ(s.mailOwners(), (std::vector<std::string>{"111111", "222225"}));
  for (Record& row : s.d.rows(tbl::kMail)) {
    EXPECT_EQ(S::str(row, mc::kState), "U");
    EXPECT_EQ(S::str(row, mc::kType), "M");
    // The stored name is relative to the data directory and already points into ARC, where the
    // file has been moved by the end of the pass.
    EXPECT_EQ(S::str(row, mc::kFilename), "RAS\\DRS\\1234\\IN\\MSG\\ARC\\333300.001");
    EXPECT_EQ(S::str(row, mc::kFromname), "CLARK, Carol");
    EXPECT_EQ(S::str(row, mc::kFromprov), "333333");
    EXPECT_EQ(S::str(row, mc::kFromgroup), "5678");
    EXPECT_EQ(S::str(row, mc::kTogroup), "1234");
    EXPECT_EQ(S::str(row, mc::kSubject), "Staff meeting");
    // The time is stored as a 1 followed by the seconds since midnight in six digits: 34200
    // becomes 1034200. The leading 1 keeps the zero that follows it.
    EXPECT_EQ(S::str(row, mc::kTime), "1034200");
    EXPECT_EQ(row.getLong(mc::kDate), S::day(2024, 3, 15));
    EXPECT_EQ(row.getLong(mc::kHeadlen), 253);
    EXPECT_EQ(row.getLong(mc::kTextlen), 15);
    EXPECT_EQ(S::str(row, mc::kText), "Friday at noon.");
  }
  EXPECT_FALSE(exists(s.data + "RAS\\DRS\\1234\\IN\\MSG\\333300.001"));
  EXPECT_TRUE(exists(s.data + "RAS\\DRS\\1234\\IN\\MSG\\ARC\\333300.001"));
  // The sender becomes a possible addressee, split at the comma.
  std::vector<Record> refer = s.d.rows(tbl::kRefer);
  ASSERT_EQ(refer.size(), 1u);
  EXPECT_EQ(S::str(refer[0], col::refer::kDoctorno), "333333");
  EXPECT_EQ(S::str(refer[0], col::refer::kSurname), "CLARK");
  EXPECT_EQ(S::str(refer[0], col::refer::kFirstname), "Carol");
  // A second message of the same sender adds no second row.
  s.arrive("RAS\\DRS\\1234\\IN\\MSG", "333300.002", message("5678333333", "CLARK, Carol", "Or Monday."));
  s.run();
  EXPECT_EQ(s.d.rows(tbl::kRefer).size(), 1u);
  // Two messages for two doctors make four rows, while the sender is still entered once.
  EXPECT_EQ(s.d.rows(tbl::kMail).size(), 4u);
}

TEST(MailProcessor, MailOfADoctorWithoutGroupAndOfThePractice) {
  Practice s;
  // A doctor whose group is "0000" has an inbox named by provider number. That folder decides who
  // gets the message, not the group 1234 in its header.
  s.arrive("RAS\\DRS\\123456\\IN\\MSG", "111100.001", message("1234111111", "ADAMS, A", "For you."));
  s.run();
  EXPECT_EQ(s.mailOwners(), (std::vector<std::string>{"123456"}));
  EXPECT_TRUE(s.d.rows(tbl::kRefer).empty());

  // The first message is removed so that the next list of owners shows the practice's message
  // alone.
  s.d.deleteRow(tbl::kMail, S::str(s.d.rows(tbl::kMail)[0], mc::kKey));
  // The inbox directly under RAS belongs to the whole practice: each provider number gets one
  // copy, with or without a group. The sender here is group "0000" and six blanks for the
  // provider.
  s.arrive("RAS\\IN\\MSG", "KVO00.001", message("0000      ", "KVO Inc.", "News for everyone."));
  s.run();
  EXPECT_EQ(s.mailOwners(), (std::vector<std::string>{"111111", "123456", "222225", "333333"}));
  // A sender without provider number becomes no addressee.
  EXPECT_TRUE(s.d.rows(tbl::kRefer).empty());
}

TEST(MailProcessor, ALongFileIsCutAndCarriesTheNote) {
  Practice s;
  // 253 bytes of header and 39747 of text make a file of exactly 40000 bytes.
  const std::string bytes = message("5678333333", "CLARK", std::string(40000 - 253, 'x'));
  s.arrive("RAS\\DRS\\1234\\IN\\MSG", "333300.003", bytes);
  s.run();
  const std::string note = kvo::comms::kMailTruncatedNote;
  const std::string archived = readFile(s.data + "RAS\\DRS\\1234\\IN\\MSG\\ARC\\333300.003");
  // The limit of 32000 bytes counts from the start of the file, header included, and the note is
  // added after it, so the archived file is longer than 32000.
  EXPECT_EQ(archived, bytes.substr(0, 32000) + note);
  std::vector<Record> rows = s.d.rows(tbl::kMail);
  ASSERT_EQ(rows.size(), 2u);
  const std::string text = S::str(rows[0], mc::kText);
  EXPECT_EQ(text.substr(text.size() - note.size()), note);
  // The text keeps 32000 - 253 = 31747 bytes of the message, plus the note.
  EXPECT_EQ(rows[0].getLong(mc::kTextlen), static_cast<long>(32000 - 253 + note.size()));
  std::vector<Record> refer = s.d.rows(tbl::kRefer);
  ASSERT_EQ(refer.size(), 1u);
  EXPECT_EQ(S::str(refer[0], col::refer::kSurname), "CLARK");
  // A sender's name without a comma can't be split and is stored whole in both fields.
  EXPECT_EQ(S::str(refer[0], col::refer::kFirstname), "CLARK");
}

// Three files are refused for different reasons: no header at all, a first line that never ends,
// and a proper message whose file name contains an ampersand. All are moved to ARC, so the next
// pass won't meet them again.
TEST(MailProcessor, FilesThatAreNoMailAreArchivedAndStoredNowhere) {
  Practice s;
  s.arrive("RAS\\IN\\MSG", "NOTMAIL.TXT", "Hello\r\nthere");
  s.arrive("RAS\\IN\\MSG", "NOLINE.TXT", "KVO MAIL TYPE ID: M");
  s.arrive("RAS\\IN\\MSG", "A&B.MSG", message("5678333333", "CLARK", "shell sign"));
  // Not yet read-only: still arriving, left alone.
  const std::string arriving = s.data + "RAS\\IN\\MSG\\LATER.MSG";
  // Written directly and not through arrive, which would mark the file read-only and so make it
  // ready to be taken.
  std::ofstream(arriving, std::ios::binary) << message("5678333333", "CLARK", "later");
  s.run();
  EXPECT_TRUE(s.d.rows(tbl::kMail).empty());
  for (const char* name : {"NOTMAIL.TXT", "NOLINE.TXT", "A&B.MSG"}) {
    EXPECT_TRUE(exists(s.data + "RAS\\IN\\MSG\\ARC\\" + name)) << name;
  }
  EXPECT_TRUE(exists(arriving));
  // The name of the refused file must be found in the log.
  EXPECT_NE(readFile(s.data + "LOG\\LOG.TXT").find("A&B.MSG"), std::string::npos);
}

// Neither kind of file is mail. A template takes the place of the file of the same name in RPT,
// and the old one is kept in RPT\ARC; a switch file acts by its name alone and is archived.
TEST(MailProcessor, TemplatesReplaceTheirNamesakeAndSwitchFilesSetEligibility) {
  Practice s;
  makeFolders(s.data + "RPT");
  std::ofstream(s.data + "RPT\\DAYSHEET.RPT", std::ios::binary) << "old template";
  s.arrive("RAS\\IN\\MSG", "DAYSHEET.RPT", "new template");
  s.run();
  EXPECT_EQ(readFile(s.data + "RPT\\DAYSHEET.RPT"), "new template");
  EXPECT_EQ(readFile(s.data + "RPT\\ARC\\DAYSHEET.RPT"), "old template");

  namespace sc = col::setup;
  struct Case {
    const char* name;
    const char* before;
    long after;
  };
  // Each case starts from a value that would reveal a wrong result: ON must turn 0 into 1, OFF
  // must turn 1 into 0, and the name with neither must leave the 1 alone.
  for (const Case c : {Case{"OBECON.COK", "0", 1}, Case{"OBECOFF.COK", "1", 0}, Case{"OBEC.COK", "1", 1}}) {
    SCOPED_TRACE(c.name);
    // The setup rows are cleared first so that the one added below is the only one, with a known
    // starting value.
    for (Record& row : s.d.rows(tbl::kSetup)) s.d.deleteRow(tbl::kSetup, S::str(row, sc::kSetupkey));
    s.d.addRow(tbl::kSetup, {{sc::kObecon, c.before}});
    // The file is empty, so the processor has nothing but the name to go by.
    s.arrive("RAS\\IN\\MSG", c.name, "");
    s.run();
    std::vector<Record> setup = s.d.rows(tbl::kSetup);
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(setup[0].getLong(sc::kObecon), c.after);
    EXPECT_TRUE(exists(s.data + "RAS\\IN\\MSG\\ARC\\" + c.name));
  }
  EXPECT_TRUE(s.d.rows(tbl::kMail).empty());
}

// A message written by sendMail is read back by the processor as it was
// written, its time and date included.
TEST(MailProcessor, SentMailReadsBackIntoTheAddresseesMailbox) {
  Practice s;
  Record mail;
  mail.setString(String("111111"), mc::kDoctor);
  mail.setString(String("S"), mc::kState);
  mail.setString(String("M"), mc::kType);
  mail.setString(String("333333"), mc::kToprov);
  mail.setString(String("5678"), mc::kTogroup);
  mail.setString(String("CLARK, Carol"), mc::kToname);
  mail.setString(String("111111"), mc::kFromprov);
  mail.setString(String("1234"), mc::kFromgroup);
  mail.setString(String("ADAMS, A"), mc::kFromname);
  mail.setString(String("Referral"), mc::kSubject);
  mail.setLong(S::day(2024, 3, 15), mc::kDate);
  // 43200 seconds after midnight, that is noon, behind the leading 1.
  mail.setString(String("1043200"), mc::kTime);
  String text("Please see Mrs. Tremblay.\r\nThanks");
  // Besides writing the file, sendMail fills the file name and both lengths into the record passed
  // to it, and the checks below read them from there.
  ASSERT_EQ(kvo::comms::sendMail(mail, text), 1);
  const std::string relative = S::str(mail, mc::kFilename);
  EXPECT_EQ(relative.rfind("RAS\\DRS\\1234\\OUT\\MSG\\1234", 0), 0u) << relative;
  EXPECT_EQ(mail.getLong(mc::kHeadlen), 253);
  EXPECT_EQ(mail.getLong(mc::kTextlen), text.length());
  const std::string name = relative.substr(relative.rfind('\\') + 1);
  // Stands for the transfer: the outbox bytes go unchanged, under the same name, into the inbox of
  // the addressee's group.
  s.arrive("RAS\\DRS\\5678\\IN\\MSG", name, readFile(s.data + relative));
  s.run();
  std::vector<Record> rows = s.d.rows(tbl::kMail);
  // One row only, for the provider named in the header, even though the file came in through a
  // group's inbox.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(S::str(rows[0], mc::kDoctor), "333333");
  EXPECT_EQ(S::str(rows[0], mc::kTime), "1043200");
  EXPECT_EQ(rows[0].getLong(mc::kDate), S::day(2024, 3, 15));
  EXPECT_EQ(S::str(rows[0], mc::kText), "Please see Mrs. Tremblay.\r\nThanks");
  EXPECT_EQ(S::str(rows[0], mc::kFromname), "ADAMS, A");
}

// Saving while composing holds the file read-only; sending rewrites the
// same file with normal attributes; a file that cannot be written fails.
TEST(SendMail, ComposingHoldsTheFileAndSendingReleasesIt) {
  Practice s;
  Record mail;
  mail.setString(String("C"), mc::kState);
  mail.setString(String("111111"), mc::kFromprov);
  mail.setString(String("1234"), mc::kFromgroup);
  String text("Draft");
  // The record has no file name yet, so sendMail chooses one and stores it in the record. That
  // name is what makes the later calls rewrite the same file.
  ASSERT_EQ(kvo::comms::sendMail(mail, text), 1);
  const std::string path = s.data + S::str(mail, mc::kFilename);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  const std::string first = S::str(mail, mc::kFilename);
  text = String("Draft, longer");
  // The file is read-only from the first call, so sendMail has to lift that attribute before it
  // can write the longer text.
  ASSERT_EQ(kvo::comms::sendMail(mail, text), 1);
  EXPECT_EQ(S::str(mail, mc::kFilename), first);
  mail.setString(String("S"), mc::kState);
  ASSERT_EQ(kvo::comms::sendMail(mail, text), 1);
  EXPECT_EQ(S::str(mail, mc::kFilename), first);
  EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(readFile(path).substr(253), "Draft, longer");

  // A file name that is a folder cannot be written: refused, lengths kept.
  Record blocked;
  blocked.setString(String("S"), mc::kState);
  blocked.setString(String("RAS\\DRS\\1234\\OUT\\MSG\\BLOCKED"), mc::kFilename);
  // With a folder already at that path, the file can't be opened for writing, which forces the
  // failure.
  makeFolders(s.data + "RAS\\DRS\\1234\\OUT\\MSG\\BLOCKED");
  EXPECT_EQ(kvo::comms::sendMail(blocked, text), 0);
  // The length was never set and must still read 0: a failed write may not leave lengths for a
  // file that doesn't exist.
  EXPECT_EQ(blocked.getLong(mc::kHeadlen), 0);
}
