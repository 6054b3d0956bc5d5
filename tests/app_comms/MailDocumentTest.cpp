// The mail document and the mail lists in-process: composing, saving,
// sending, replying, archiving and deleting; the lists by state; and a
// message sent by one account that reaches another's inbox and list.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/comms/MailDocument.h"
#include "app/comms/MailListWindow.h"
#include "app/comms/MailProcessor.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/TempFolder.h"

using kvo::test::DocumentHarness;
using S = DocumentHarness;
namespace mc = col::mail;

namespace {

// Binary mode keeps CR LF pairs as they are on disk, so byte offsets such as the 253 used below
// hold. A file that cannot be opened reads as an empty string, which only the caller's comparison
// will show.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True for a folder as well as a file, and false whenever Windows can't read the attributes,
// whatever the cause.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Creates every folder along an absolute path. The search starts at index 3 to pass over a drive
// root: for C:\A\B the loop creates C:\A and the last call C:\A\B.
void makeFolders(const std::string& path) {
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  // Results are ignored because a folder that already exists also makes the call fail. A real
  // failure shows only later, when a file can't be written there.
  CreateDirectoryA(path.c_str(), nullptr);
}

// Gives each test a fresh harness with two doctors in different groups, Dr. Adams logged on. The
// strings adams and clark hold doctor row keys, while mail rows are owned by provider number,
// "111111" or "333333"; the two must not be mixed.
class MailTest : public ::testing::Test {
 protected:
  MailTest() {
    data = d.dataDirectory();
    adams = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "ADAMS"}, {col::doctor::kFirstname, "Alice"},
                                    {col::doctor::kProvider, "111111"}, {col::doctor::kGroupno, "1234"}});
    clark = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "CLARK"}, {col::doctor::kFirstname, "Carol"},
                                    {col::doctor::kProvider, "333333"}, {col::doctor::kGroupno, "5678"}});
    logOn(adams, "ADAMS", "Alice", "111111", "1234");
  }
  // Puts a doctor record straight into the frame, with no log-on dialog. A window that is already
  // open isn't told by this; a test that switches doctors under a list calls doctorChanged as
  // well.
  void logOn(const std::string& key, const char* surname, const char* first, const char* provider,
             const char* group) {
    Record doctor;
    doctor.setString(String(key.c_str()), logondoctor::kKey);
    doctor.setString(String(surname), logondoctor::kSurname);
    doctor.setString(String(first), logondoctor::kFirstName);
    doctor.setString(String(provider), logondoctor::kProvider);
    doctor.setString(String(group), logondoctor::kGroup);
    d.frame().doctor = doctor;
  }
  // Stores a mail row without going through the document or the processor, and returns its key.
  // The sender is Clark in each row, whoever the owner is, and the time is fixed, so only the date
  // can set the order of a list.
  std::string addMail(const char* owner, const char* state, const char* subject, const char* date,
                      const char* file = "") {
    return d.addRow(tbl::kMail, {{mc::kDoctor, owner}, {mc::kState, state}, {mc::kType, "M"},
                                 {mc::kFromname, "CLARK, C"}, {mc::kFromprov, "333333"}, {mc::kFromgroup, "5678"},
                                 {mc::kSubject, subject}, {mc::kDate, date}, {mc::kTime, "1043200"},
                                 {mc::kText, "The text."}, {mc::kFilename, file}});
  }
  // Reads the table anew on each call, so a test sees what is stored and not what a document
  // holds. An unknown key gives a blank record, whose fields then fail the comparisons.
  Record row(const std::string& key) {
    for (Record& r : d.rows(tbl::kMail)) {
      if (S::str(r, mc::kKey) == key) return r;
    }
    return Record();
  }
  // Without a key the initial record stays blank and the document starts a new message; with one,
  // only the key is filled in and the document finds the rest itself.
  MailDocument* openMail(const std::string& key = "") {
    Record initial;
    if (!key.empty()) initial.setString(String(key.c_str()), mc::kKey);
    return d.open<MailDocument>(initial, 0);
  }
  // Collects the keys, found in column 0, in the order the grid shows them. An empty list ends the
  // loop at once, since its first record is blank.
  static std::vector<std::string> listed(DataDocument* list) {
    std::vector<std::string> keys;
    for (Record r = list->gridVue.goBeg(); !r.isBlank();) {
      keys.push_back(r.getString(0).pText());
      // The offset goes in as 1 and comes back as the distance really moved. Zero means the last
      // row was reached; without the break its key would be added over and over. It is set again
      // on each turn because the call changes it.
      int one = 1;
      r = list->gridVue.goOffSet(r, one, 0);
      if (one == 0) break;
    }
    return keys;
  }
  std::string caption(DataDocument* doc) { return doc->pDialog()->getWindowText().pText(); }

  DocumentHarness d;
  std::string data, adams, clark;
};

}  // namespace

// The rows are added oldest first, so the expected order, 20240310 before 20240301, can't come
// from the order of insertion. Clark's unread message must stay out of the list until Clark is
// logged on.
TEST_F(MailTest, TheListsShowTheDoctorsMailOfOneStateNewestFirst) {
  const std::string older = addMail("111111", "U", "Older", "20240301");
  const std::string newer = addMail("111111", "U", "Newer", "20240310");
  const std::string sent = addMail("111111", "S", "Sent", "20240305");
  const std::string other = addMail("333333", "U", "Clark's", "20240302");
  Record blank;
  auto* list = d.open<MailListWindow>(blank, 0);
  EXPECT_EQ(caption(list), "Unread Mail");
  EXPECT_EQ(listed(list), (std::vector<std::string>{newer, older}));
  // State 3 selects sent mail and state 0, set again below, unread mail; the caption and the rows
  // change together.
  list->setState(3);
  EXPECT_EQ(caption(list), "Sent Mail");
  EXPECT_EQ(listed(list), (std::vector<std::string>{sent}));
  list->setState(0);
  logOn(clark, "CLARK", "Carol", "333333", "5678");
  // Changing the frame's doctor is not enough for a list that is already open; this call makes it
  // show the new doctor's mail.
  list->doctorChanged();
  EXPECT_EQ(listed(list), (std::vector<std::string>{other}));
}

// The row is read while the document is still open and again after Cancel, which shows that the
// change from U to R is stored on opening and isn't undone by leaving without a save.
TEST_F(MailTest, OpeningAnUnreadMessageMarksItReadAtOnce) {
  const std::string key = addMail("111111", "U", "Hello", "20240301");
  MailDocument* doc = openMail(key);
  Record stored = row(key);
  EXPECT_EQ(S::str(stored, mc::kState), "R");
  EXPECT_NE(stored.getLong(mc::kEditdate), 0);
  EXPECT_EQ(caption(doc), "Mail - Read");
  EXPECT_TRUE(doc->replyButton->isWindowEnabled());
  EXPECT_FALSE(doc->subjectEdit->isWindowEnabled());
  d.press(doc, Dialog::kCancel);
  Record after = row(key);
  EXPECT_EQ(S::str(after, mc::kState), "R");
}

// A new message starts addressed to customer services from the logged-on
// doctor; saving it twice writes one held outbox file, Send releases it.
TEST_F(MailTest, ANewMessageIsSavedHeldAndSentReleased) {
  MailDocument* doc = openMail();
  EXPECT_EQ(S::text(doc, mc::kToname), "KVO Inc. Customer Services");
  EXPECT_EQ(S::text(doc, mc::kFromname), "ADAMS, A");
  EXPECT_EQ(caption(doc), "Mail - New Record - Composing");
  // The answer is queued before the press because the box opens and has to be answered while the
  // press is still running. The same order is kept wherever a box is expected.
  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kSend);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"No Message Entered"});
  EXPECT_TRUE(d.rows(tbl::kMail).empty());

  d.setText(doc, mc::kSubject, "Printer");
  d.setText(doc, mc::kText, "It stopped.");
  d.press(doc, Dialog::kSave);
  std::vector<Record> rows = d.rows(tbl::kMail);
  ASSERT_EQ(rows.size(), 1u);
  const std::string file = S::str(rows[0], mc::kFilename);
  // A search backwards from position 0 can match only at the very start, so this is a test for a
  // prefix. The group number appears twice, as the folder and as the first part of the file name;
  // the rest of the name is left open.
  EXPECT_EQ(file.rfind("RAS\\DRS\\1234\\OUT\\MSG\\1234", 0), 0u) << file;
  EXPECT_EQ(S::str(rows[0], mc::kState), "C");
  // The read-only attribute is what holds a message still being composed; Send clears it further
  // down.
  EXPECT_EQ(GetFileAttributesA((data + file).c_str()), DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  d.setText(doc, mc::kText, "It stopped again.");
  d.press(doc, Dialog::kSave);
  rows = d.rows(tbl::kMail);
  ASSERT_EQ(rows.size(), 1u);
  // A second save must rewrite the file it already has. A new name would leave the first draft
  // behind in the outbox.
  EXPECT_EQ(S::str(rows[0], mc::kFilename), file);
  d.press(doc, Dialog::kSend);
  rows = d.rows(tbl::kMail);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(S::str(rows[0], mc::kState), "S");
  EXPECT_EQ(S::str(rows[0], mc::kFilename), file);
  EXPECT_EQ(GetFileAttributesA((data + file).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  const std::string bytes = readFile(data + file);
  // The header takes the first 253 bytes and the text follows directly, so the stored head length
  // must agree with this offset. The text is the second version, which shows that the file was
  // rewritten.
  EXPECT_EQ(bytes.substr(253), "It stopped again.");
  EXPECT_EQ(rows[0].getLong(mc::kHeadlen), 253);
  EXPECT_EQ(caption(doc), "Mail - Sent");
}

// A message whose file cannot be written is not saved: the question asks
// Retry, and Cancel leaves the user in the document with nothing stored.
TEST_F(MailTest, AFailedMessageFileRefusesTheSaveWithRetry) {
  // The blank inside the group number is what makes writing the file fail here, since the outbox
  // path and file name are built from the group.
  logOn(adams, "ADAMS", "Alice", "111111", "1 34");
  MailDocument* doc = openMail();
  d.setText(doc, mc::kText, "Unsendable.");
  // Retry makes a second attempt, which fails in the same way and brings the second box; Cancel
  // then ends it. Hence two equal titles for one press.
  d.answer(Message::kAnswerRetry);
  d.answer(Message::kAnswerCancel);
  d.press(doc, Dialog::kSend);
  EXPECT_EQ(d.boxTitles(), (std::vector<std::string>{"Mail Not Written", "Mail Not Written"}));
  EXPECT_TRUE(d.rows(tbl::kMail).empty());
  EXPECT_TRUE(d.isOpen(doc));
  EXPECT_EQ(S::text(doc, mc::kText), "Unsendable.");
}

// The reply is composed in the same document window. Its addressee comes from the sender fields of
// the stored message, provider 333333 and group 5678, and the original row stays beside the new
// one.
TEST_F(MailTest, AReplyQuotesTheMessageAndGoesToItsSender) {
  const std::string key = addMail("111111", "R", "Lab results", "20240301");
  MailDocument* doc = openMail(key);
  d.click(doc->replyButton);
  EXPECT_EQ(S::text(doc, mc::kToname), "CLARK, C");
  EXPECT_EQ(S::text(doc, mc::kSubject), "Lab results");
  EXPECT_EQ(S::text(doc, mc::kFromname), "");
  EXPECT_EQ(S::text(doc, mc::kText), "<< The text. ...>>\r\n");
  EXPECT_FALSE(doc->replyButton->isWindowEnabled());
  // Setting the text replaces all of it, so the quotation is given again in front of the answer.
  d.setText(doc, mc::kText, "<< The text. ...>>\r\nThanks.");
  d.press(doc, Dialog::kSend);
  std::vector<Record> rows = d.rows(tbl::kMail);
  ASSERT_EQ(rows.size(), 2u);
  // The order of the two rows isn't relied on: the one whose key isn't the original's is the
  // reply.
  Record reply = S::str(rows[0], mc::kKey) == key ? rows[1] : rows[0];
  EXPECT_EQ(S::str(reply, mc::kState), "S");
  EXPECT_EQ(S::str(reply, mc::kToprov), "333333");
  EXPECT_EQ(S::str(reply, mc::kTogroup), "5678");
  EXPECT_EQ(S::str(reply, mc::kDoctor), "111111");
}

// Two rules by state: a message in state C can't be archived, and the text of a received one can't
// be edited. The refused save leaves the document usable, so Archive still works on it afterwards.
TEST_F(MailTest, ArchiveLeavesAMessageBeingComposedAndReceivedTextIsKept) {
  const std::string composing = addMail("111111", "C", "Draft", "20240301");
  const std::string read = addMail("111111", "R", "Old", "20240302");
  MailDocument* doc = openMail(composing);
  d.press(doc, Dialog::kArchive);
  Record still = row(composing);
  EXPECT_EQ(S::str(still, mc::kState), "C");
  d.press(doc, Dialog::kCancel);
  doc = openMail(read);
  d.setText(doc, mc::kText, "Changed text");
  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Mail Text Can Not Be Changed"});
  Record kept = row(read);
  EXPECT_EQ(S::str(kept, mc::kText), "The text.");
  d.press(doc, Dialog::kArchive);
  Record archived = row(read);
  EXPECT_EQ(S::str(archived, mc::kState), "A");
}

// The draft is Adams's own outbox file and goes with its row. The received file is named by two
// rows, as group mail is, so deleting Adams's row must leave the file for the other owner.
TEST_F(MailTest, DeleteRemovesAnOwnOutboxFileButNotAReceivedOne) {
  makeFolders(data + "RAS\\DRS\\1234\\OUT\\MSG");
  makeFolders(data + "RAS\\DRS\\1234\\IN\\MSG\\ARC");
  const std::string outbox = "RAS\\DRS\\1234\\OUT\\MSG\\123400.001";
  const std::string received = "RAS\\DRS\\1234\\IN\\MSG\\ARC\\567800.001";
  std::ofstream(data + outbox) << "draft";
  // Windows refuses to delete a read-only file, so Delete has to clear the attribute of a held
  // draft first.
  SetFileAttributesA((data + outbox).c_str(), FILE_ATTRIBUTE_READONLY);
  std::ofstream(data + received) << "received";
  const std::string draft = addMail("111111", "C", "Draft", "20240301", outbox.c_str());
  const std::string copy = addMail("111111", "R", "Group", "20240302", received.c_str());
  addMail("222225", "U", "Group", "20240302", received.c_str());
  for (const std::string& key : {draft, copy}) {
    MailDocument* doc = openMail(key);
    d.answer(Message::kAnswerOk);
    d.press(doc, Dialog::kDelete);
  }
  EXPECT_FALSE(exists(data + outbox));
  EXPECT_TRUE(exists(data + received));
  // The row left over is that of owner 222225.
  EXPECT_EQ(d.rows(tbl::kMail).size(), 1u);
}

// A chosen addressee fills the name as "surname, first name" and the provider number; as the
// chosen record has no group, the group becomes "0000". A blank choice puts the default addressee
// back and empties the provider number.
TEST_F(MailTest, RecipientsAndTextDefaultsComeThroughTheLookUps) {
  MailDocument* doc = openMail();
  Record node;
  doc->lookUpNode(0x27000000L, node);
  EXPECT_EQ(std::string(node.getString(0).pText()), "9400111111");
  Record chosen;
  chosen.setString(String("CLARK"), col::refer::kSurname);
  chosen.setString(String("Carol"), col::refer::kFirstname);
  chosen.setString(String("333333"), col::refer::kDoctorno);
  doc->acceptLookUp(0x48000000L, chosen);
  EXPECT_EQ(S::text(doc, mc::kToname), "CLARK, Carol");
  Record shown = doc->getRecord();
  EXPECT_EQ(S::str(shown, mc::kToprov), "333333");
  EXPECT_EQ(S::str(shown, mc::kTogroup), "0000");
  Record blank;
  doc->acceptLookUp(0x48000000L, blank);
  EXPECT_EQ(S::text(doc, mc::kToname), "KVO Inc. Customer Services");
  shown = doc->getRecord();
  EXPECT_EQ(S::str(shown, mc::kToprov), "");
}

// Dr. Adams (group 1234) writes to Dr. Clark (group 5678); the file leaves
// the outbox for the server, which hands it to group 5678's folder; it
// arrives there, the processor stores it, and Dr. Clark's unread list
// shows it.
TEST_F(MailTest, AMessageReachesTheAddresseesInboxAndList) {
  MailDocument* doc = openMail();
  Record chosen;
  chosen.setString(String("CLARK"), col::refer::kSurname);
  chosen.setString(String("Carol"), col::refer::kFirstname);
  chosen.setString(String("333333"), col::refer::kDoctorno);
  doc->acceptLookUp(0x48000000L, chosen);
  d.setText(doc, mc::kSubject, "Referral");
  d.setText(doc, mc::kText, "Please see Mrs. Tremblay.");
  d.press(doc, Dialog::kSend);
  std::vector<Record> rows = d.rows(tbl::kMail);
  ASSERT_EQ(rows.size(), 1u);
  const std::string file = S::str(rows[0], mc::kFilename);
  // The bare file name is kept the same in the outbox, on the server and in the inbox; only the
  // folder changes.
  const std::string name = file.substr(file.rfind('\\') + 1);
  d.press(doc, Dialog::kCancel);

  // A temporary folder plays the server. Its path needs a backslash added, while the data
  // directory already ends in one.
  kvo::test::TempFolder server{"kvomail-"};
  makeFolders(server.path() + "\\DRS\\5678\\OUT\\MSG");
  ASSERT_TRUE(CopyFileA((data + file).c_str(), (server.path() + "\\DRS\\5678\\OUT\\MSG\\" + name).c_str(), 0));
  makeFolders(data + "RAS\\DRS\\5678\\IN\\MSG");
  const std::string arrived = data + "RAS\\DRS\\5678\\IN\\MSG\\" + name;
  ASSERT_TRUE(CopyFileA((server.path() + "\\DRS\\5678\\OUT\\MSG\\" + name).c_str(), arrived.c_str(), 0));
  // The processor takes up only read-only files, and the sent file was released with normal
  // attributes, so the copy has to be marked here.
  SetFileAttributesA(arrived.c_str(), FILE_ATTRIBUTE_READONLY);

  MailProcessor p;
  p.setUp();
  p.beginPass();
  // Each call does one piece of the pass. The limit of 100 makes a processor that never finishes
  // fail the test instead of hanging it.
  for (int i = 0; i < 100 && !p.isDone(); ++i) p.continueWork();

  // The log-on comes before the list is opened, so the list reads Clark's mail from the start and
  // needs no doctorChanged.
  logOn(clark, "CLARK", "Carol", "333333", "5678");
  Record blank;
  auto* list = d.open<MailListWindow>(blank, 0);
  const std::vector<std::string> unread = listed(list);
  ASSERT_EQ(unread.size(), 1u);
  Record received = row(unread[0]);
  EXPECT_EQ(S::str(received, mc::kDoctor), "333333");
  EXPECT_EQ(S::str(received, mc::kSubject), "Referral");
  EXPECT_EQ(S::str(received, mc::kFromname), "ADAMS, A");
  EXPECT_EQ(S::str(received, mc::kText), "Please see Mrs. Tremblay.");
}
