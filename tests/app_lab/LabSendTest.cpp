/*
 * Sends requisitions through LabRequisitionSender and compares the batch files with golden files
 * or with what was there before. LabSend supplies the data directory, the test rows and the
 * counter; each fresh one counts from 1 again, which is why expected names begin at .001. Another
 * send for the same laboratory and doctor extends the last file, while a new file takes the next
 * counter value. The later tests cover loading the plug-ins, the message for a missing one, and
 * two child processes sending at once.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clinical/LabPlugin.h"
#include "app/clinical/LabRequisitionSender.h"
#include "app/clinical/LabRequisitionViews.h"
#include "app/documents/TableViews.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Message.h"
#include "plugins/lab/KvoLab.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/Columns.h"
#include "tests/app_lab/LabFixture.h"
#include "tests/app_lab/LabSendChild.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using labfixture::fileText;

namespace {

const std::string kGolden = KVO_LAB_DATA;

// The names in a folder and every folder below it.
std::vector<std::string> entriesBelow(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  // A folder that does not exist gives the same empty list as an empty one, so callers may ask
  // before anything is created.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    // Following these two would recurse without end.
    if (name == "." || name == "..") continue;
    names.push_back(folder + "\\" + name);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      for (const std::string& below : entriesBelow(folder + "\\" + name)) names.push_back(below);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// A data directory with the requisitions' test rows and a sender over it.
struct LabSend {
  // Declared first because the sender is built from its directory, and so destroyed after the view
  // and the sender.
  DocumentHarness d;
  Vue tests;
  LabRequisitionSender sender{String(d.dataDirectory().c_str()),
                              [] { return (*Qel::pApplic())->nextNumber(col::odometer::kLabbatch, 0, 0); }};

  LabSend() {
    namespace t = col::labreqte;
    d.addRow(tbl::kLabreqte, {{t::kReqkey, "0000000101"}, {t::kTestcode, "GLU"}, {t::kBoxno, "01"}});
    d.addRow(tbl::kLabreqte, {{t::kReqkey, "0000000101"}, {t::kTestcode, "CREA"}, {t::kBoxno, "02"}});
    d.addRow(tbl::kLabreqte, {{t::kReqkey, "0000000101"}, {t::kTestcode, "TSHX"}, {t::kBoxno, "00"}});
    d.addRow(tbl::kLabreqte, {{t::kReqkey, "0000000102"}, {t::kTestcode, "HGB"}, {t::kBoxno, "15"}});
    labviews::openTestRows(tests);
  }
  std::string folder() { return d.dataDirectory() + "RAS\\DRS\\123456\\OUT\\LAB\\"; }
  int send(Record requisition) { return sender.send(requisition, tests); }
  int sendFirst() { return send(labfixture::requisition("0000000101", "00000101")); }
  int sendSecond() { return send(labfixture::secondRequisition("0000000102", "00000102")); }
};

}  // namespace

// Counter value 1 becomes 00.001 behind the provider number, and the second send stays in the same
// file.
TEST(LabBatchFile, LaboratoryZeroMatchesTheGoldenFile) {
  LabSend s;
  ASSERT_EQ(s.sendFirst(), 1);
  ASSERT_EQ(s.sendSecond(), 1);
  EXPECT_EQ(s.sender.lastFile(), s.folder() + "12345600.001");
  EXPECT_EQ(fileText(s.folder() + "12345600.001"), fileText(kGolden + "/lab0-batch.txt"));
}

TEST(LabBatchFile, LaboratoryOneAppendsItsLineAfterTheSignOn) {
  LabSend s;
  ASSERT_EQ(s.send(labfixture::requisition("0000000101", "00000101", "KVOL1")), 1);
  ASSERT_EQ(s.send(labfixture::requisition("0000000102", "00000102", "KVOL1")), 1);
  EXPECT_EQ(fileText(s.folder() + "12345600.001"), fileText(kGolden + "/lab1-batch.txt"));
}

// Three new files use up counter values 1 to 3, so the names differ even across folders. The last
// one goes to a folder named after group AB12 instead of the provider.
TEST(LabBatchFile, EachLaboratoryAndDoctorKeepsAFileOfItsOwn) {
  LabSend s;
  ASSERT_EQ(s.sendFirst(), 1);
  ASSERT_EQ(s.send(labfixture::requisition("0000000102", "00000102", "KVOL1")), 1);
  Record other = labfixture::requisition("0000000103", "00000103");
  other.setString(String("654321"), labreq::kProvider);
  other.setString(String("AB12"), labreq::kGroup);
  ASSERT_EQ(s.send(other), 1);
  EXPECT_EQ(s.sender.lastFile(), s.d.dataDirectory() + "RAS\\DRS\\AB12\\OUT\\LAB\\65432100.003");
  EXPECT_EQ(fileText(s.folder() + "12345600.002").substr(0, 7), "LAB.001");
  EXPECT_EQ(fileText(s.sender.lastFile()).substr(0, 19), "LAB.000AB12654321\r\n");
}

// A file that cannot be extended must not block the send: the requisition goes into a new file
// under the next counter value.
TEST(LabBatchFile, AReadOnlyFileIsLeftAloneAndANewOneStarted) {
  LabSend s;
  ASSERT_EQ(s.sendFirst(), 1);
  const std::string first = s.folder() + "12345600.001";
  const std::string before = fileText(first);
  SetFileAttributesA(first.c_str(), FILE_ATTRIBUTE_READONLY);
  ASSERT_EQ(s.sendSecond(), 1);
  EXPECT_EQ(fileText(first), before);
  EXPECT_EQ(s.sender.lastFile(), s.folder() + "12345600.002");
  // Windows refuses to delete a read-only file, so the mark is taken off again.
  SetFileAttributesA(first.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The counter gives 1 first, but 12345600.001 is taken although this sender never wrote it, so the
// file is made under value 2.
TEST(LabBatchFile, ATakenNameIsNeverOverwritten) {
  LabSend s;
  CreateDirectoryA((s.d.dataDirectory() + "RAS").c_str(), nullptr);
  Qel::rasMakeDir(String(s.folder().substr(0, s.folder().size() - 1).c_str()));
  labfixture::writeFile(s.folder() + "12345600.001", "another workstation's file");
  ASSERT_EQ(s.sendFirst(), 1);
  EXPECT_EQ(fileText(s.folder() + "12345600.001"), "another workstation's file");
  EXPECT_EQ(s.sender.lastFile(), s.folder() + "12345600.002");
}

TEST(LabBatchFile, AFileWithoutItsFooterKeepsItsLastLine) {
  LabSend s;
  ASSERT_EQ(s.sendFirst(), 1);
  const std::string path = s.folder() + "12345600.001";
  std::string cut = fileText(path);
  // The footer E12345600.001 and its line end are 15 bytes. Without them the next send must append
  // at the very end; stepping back over a footer that is not there would overwrite data.
  cut.resize(cut.size() - 15);
  labfixture::writeFile(path, cut);
  ASSERT_EQ(s.sendSecond(), 1);
  const std::string after = fileText(path);
  EXPECT_EQ(after.substr(0, cut.size()), cut);
  EXPECT_EQ(after.substr(cut.size(), 9), "H00000102");
}

TEST(LabBatchFile, AFailedWriteLeavesTheFileAsItWas) {
  LabSend s;
  ASSERT_EQ(s.sendFirst(), 1);
  const std::string path = s.folder() + "12345600.001";
  const std::string before = fileText(path);
  int writes = 0;
  s.sender.write = [&writes](LabBatchFile& file, long offset, const std::string& bytes) {
    // Only the third write of the second send fails. The two before it are passed on to the file,
    // and any write after it goes through, so the old content can be put back.
    return ++writes == 3 ? 0 : file.writeAt(offset, bytes);
  };
  EXPECT_EQ(s.sendSecond(), 0);
  EXPECT_EQ(fileText(path), before);
}

TEST(LabBatchFile, AFailedFirstSendLeavesNoFile) {
  LabSend s;
  // Reports success at offset 0 without writing and failure anywhere else, so the send breaks off
  // with a new file already open and must leave none behind.
  s.sender.write = [](LabBatchFile&, long offset, const std::string&) { return offset == 0; };
  EXPECT_EQ(s.sendFirst(), 0);
  EXPECT_EQ(GetFileAttributesA((s.folder() + "12345600.001").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The group names the doctor's folder, so a parent step, a drive colon, a blank or an empty name
// must stop the send before anything is made below RAS.
TEST(LabBatchFile, AFolderNameThatIsNotPlainSendsNothing) {
  for (const char* group : {"..\\X", "A:B", "A B", ""}) {
    LabSend s;
    const std::vector<std::string> before = entriesBelow(s.d.dataDirectory() + "RAS");
    Record r = labfixture::requisition("0000000101", "00000101");
    r.setString(String(group), labreq::kGroup);
    EXPECT_EQ(s.send(r), 0) << group;
    EXPECT_EQ(entriesBelow(s.d.dataDirectory() + "RAS"), before) << group;
  }
}

TEST(LabPlugin, LoadsOnlyPlainPrefixesFromTheProgramFolder) {
  LabPlugin plugin;
  EXPECT_EQ(plugin.load(String("KVOL0"), {6, 5, 4, 3}), 1);
  EXPECT_EQ(plugin.load(String("KVOL1"), {2, 3, 4, 5, 6, 7, 8}), 1);
  EXPECT_EQ(plugin.load(String("KVOL0"), {2, 7, 8}), 1);
  // One missing ordinal fails the whole load and also drops the library loaded just before, so
  // isLoaded() turns false.
  EXPECT_EQ(plugin.load(String("KVOL0"), {9}), 0) << "no such ordinal";
  EXPECT_FALSE(plugin.isLoaded());
  for (const char* prefix : {"KVOL9", "..\\KVOL0", "C:KVOL0", "KVOL0.", ""}) {
    EXPECT_EQ(plugin.load(String(prefix), {6}), 0) << prefix;
  }
  EXPECT_EQ(LabPlugin::pathOf(String("KVOL0")), LabPlugin::programFolder() + "KVOL0699.DLL");
}

TEST(LabBatchFile, EachLaboratoryGivesItsLogo) {
  const struct {
    const char* prefix;
    LONG width, height;
  } cases[] = {{"KVOL0", 400, 65}, {"KVOL1", 24, 20}};
  for (const auto& c : cases) {
    LabPlugin plugin;
    ASSERT_EQ(plugin.load(String(c.prefix), {kvolab::kBitMap}), 1) << c.prefix;
    BITMAP info{};
    {
      // The bitmap ends inside this block, while the plug-in that made it is still loaded;
      // GetObjectA has copied the sizes into info by then.
      BitMap logo = plugin.entry<kvolab::BitMapEntry>(kvolab::kBitMap)();
      ASSERT_NE(logo.handle(), nullptr) << c.prefix;
      GetObjectA(logo.handle(), sizeof info, &info);
    }
    EXPECT_EQ(info.bmWidth, c.width) << c.prefix;
    EXPECT_EQ(info.bmHeight, c.height) << c.prefix;
  }
}

namespace {

// The requisition view as far as the failed send writes it.
void openRequisitions(Vue& view) {
  List links(1);
  tableviews::addLink(links, labreq::kKey, Link::linkAutoKey | Link::linkCharacter, col::labreq::kKey, 0);
  tableviews::addLink(links, labreq::kStatus, Link::linkCharacter, col::labreq::kStatus, 0);
  tableviews::addLink(links, labreq::kNumber, Link::linkCharacter, col::labreq::kReqno, 0);
  tableviews::openView(view, links, {tbl::kLabreq}, 0);
}

}  // namespace

TEST(LabBatchFile, AMissingPlugInFailsWithItsMessageAndWritesNoFile) {
  LabSend s;
  // The row starts as T so that the C found at the end proves the failed send wrote the status
  // back.
  const std::string key = s.d.addRow(tbl::kLabreq, {{col::labreq::kStatus, "T"}, {col::labreq::kReqno, "00000101"}});
  Record r = labfixture::requisition(key.c_str(), "00000101", "KVOL7");
  Vue requisitions;
  openRequisitions(requisitions);
  const std::vector<std::string> before = entriesBelow(s.d.dataDirectory() + "RAS");
  s.d.answer(Message::kAnswerOk);
  EXPECT_EQ(sendRequisition(r, requisitions, s.tests), 0);
  ASSERT_EQ(s.d.boxTitles(), std::vector<std::string>{"No Lab DLL or Send Failure"});
  EXPECT_EQ(s.d.boxes[0].text, "ERROR:  DLL missing or send failure.  Record not sent.");
  std::vector<Record> rows = s.d.rows(tbl::kLabreq);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(rows[0], col::labreq::kStatus), "C");
  EXPECT_EQ(entriesBelow(s.d.dataDirectory() + "RAS"), before);
}

// Both children write into one folder, in however many files. Each file must have its sign-on, its
// header and a footer naming itself, with only whole lines between, and the H lines must add up to
// 2 * 6 = 12.
TEST(LabBatchFile, TwoWorkstationsSendingAtOnceBothLandWhole) {
  LabSend s;
  const int perChild = 6;
  LabSendChildren children(s.d.dataDirectory(), perChild);
  ASSERT_TRUE(children.started());
  ASSERT_TRUE(children.finishedWell()) << children.codes[0] << " " << children.codes[1];
  int patientLines = 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((s.folder() + "*.*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string text = fileText(s.folder() + found.cFileName);
    const std::string name = found.cFileName;
    EXPECT_EQ(text.substr(0, 19), "LAB.0000000123456\r\n");
    EXPECT_EQ(text.substr(text.size() - 15), "E" + name + "\r\n");
    // Starts behind the 19-byte sign-on and the 25-byte header and stops at the 15-byte footer.
    // Lengths leave out the line end: 13 is D, the eight-digit number and a four-character test
    // code.
    for (std::size_t line = 19 + 25; line < text.size() - 15;) {
      const std::size_t end = text.find("\r\n", line);
      ASSERT_NE(end, std::string::npos);
      const std::size_t length = end - line;
      EXPECT_TRUE((text[line] == 'H' && length == 160) || (text[line] == 'D' && length == 13)) << name;
      if (text[line] == 'H') ++patientLines;
      line = end + 2;
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  EXPECT_EQ(patientLines, 2 * perChild);
}
