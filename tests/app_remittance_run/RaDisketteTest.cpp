/*
 * Checks the copying of remittance files from a diskette, played by a folder, into the inboxes of
 * the doctors named in the file names. One test lays out the files and an archive, lets the copier
 * run and reads back names, attributes and the lists of copied and failed files. The other calls
 * the copy of a single file with good and bad paths.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "app/ministry/RaDiskette.h"
#include "framework/ui/Message.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// A folder standing in for the diskette's root.
struct Diskette {
  std::string folder;
  explicit Diskette(DocumentHarness& d) {
    folder = d.frame().dataDirectory + "DISKETTE";
    CreateDirectoryA(folder.c_str(), nullptr);
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // when put returns.
  void put(const std::string& name, const std::string& bytes) { std::ofstream(folder + "\\" + name, std::ios::binary) << bytes; }
};

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(RaDiskette, CopiesEveryRemittanceIntoItsDoctorsInboxUnderAFreeName) {
  DocumentHarness d;
  Diskette diskette(d);
  const std::string inbox = d.frame().dataDirectory + "RAS\\DRS\\1234\\IN\\MOH\\";
  diskette.put("PA1234.001", "HR1V03\r\n");
  diskette.put("PA1234.002", "HR1V03\r\n");
  diskette.put("PB9.1", "HR1V03\r\n");
  diskette.put("PXY", "HR1V03\r\n");
  CreateDirectoryA((d.frame().dataDirectory + "RAS").c_str(), nullptr);
  RaDiskette copier(d.frame().dataDirectory);
  // An earlier PA1234.001 is already archived there.
  std::string arc = inbox + "ARC\\";
  // CreateDirectoryA makes only the last folder of a path, so the list names each parent before
  // its child.
  for (const std::string& part : {std::string("RAS\\DRS"), std::string("RAS\\DRS\\1234"), std::string("RAS\\DRS\\1234\\IN"),
                                  std::string("RAS\\DRS\\1234\\IN\\MOH"), std::string("RAS\\DRS\\1234\\IN\\MOH\\ARC")})
    CreateDirectoryA((d.frame().dataDirectory + part).c_str(), nullptr);
  std::ofstream(arc + "PA1234.001") << "old";
  d.answer(Message::kAnswerOk);
  // PA1234.001 is taken in the archive, so the diskette's two PA1234 files land as 002 and 003;
  // the checks leave open which became which. PB9.1 is padded to PB9.001, in an inbox folder the
  // test did not make.
  copier.copyFromFolder(diskette.folder + "\\");
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Copy R.A. Diskette"});
  EXPECT_TRUE(exists(inbox + "PA1234.002"));
  EXPECT_TRUE(exists(inbox + "PA1234.003"));
  EXPECT_TRUE(GetFileAttributesA((inbox + "PA1234.002").c_str()) & FILE_ATTRIBUTE_READONLY) << "marked received";
  EXPECT_TRUE(exists(d.frame().dataDirectory + "RAS\\DRS\\9\\IN\\MOH\\PB9.001"));
  EXPECT_EQ(copier.copied.size(), 3u);
  EXPECT_EQ(copier.failed, std::vector<std::string>{"PXY (not a remittance file name)"});
  EXPECT_TRUE(exists(diskette.folder + "\\PA1234.001")) << "the diskette's files stay";
}

TEST(RaDiskette, ACopyThatFailsLeavesNoPartialFile) {
  DocumentHarness d;
  const std::string from = d.frame().dataDirectory + "SOURCE.001";
  const std::string to = d.frame().dataDirectory + "TARGET.001";
  EXPECT_FALSE(RaDiskette::copyWhole(from, to)) << "a missing source";
  EXPECT_FALSE(exists(to));
  std::ofstream(from, std::ios::binary) << std::string(5000, 'x');
  EXPECT_TRUE(RaDiskette::copyWhole(from, to));
  // Opened at its end, so that tellg gives the size in bytes.
  std::ifstream copied(to, std::ios::binary | std::ios::ate);
  EXPECT_EQ(static_cast<long>(copied.tellg()), 5000);
  const std::string intoMissingFolder = d.frame().dataDirectory + "NOFOLDER\\TARGET.001";
  EXPECT_FALSE(RaDiskette::copyWhole(from, intoMissingFolder));
  EXPECT_FALSE(exists(intoMissingFolder));
}

}  // namespace
