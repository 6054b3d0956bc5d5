// Mail message files written from their fields and read back, compared byte
// for byte with the files kept in tests/data/mail: 123400.123 goes from
// group 1234 to a doctor without group at 09:30:00 on 15 March 2024 with two
// lines of text; 12345612.345 goes from a doctor without group to customer
// services with an empty subject at midnight on 31 December 1999;
// 11583800.007 is a colleague's reply at noon on 1 December 2026, the file
// the road test places on the central server for the demo's first doctor.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/comms/rules/MailMessageFile.h"
#include "app/comms/rules/RasCommands.h"
#include "app/comms/rules/RasTree.h"

using namespace kvo::comms;

namespace {

std::string golden(const std::string& name) {
  std::ifstream in(std::string(KVO_MAIL_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct GoldenMail {
  const char* file;
  MailHeader header;
  const char* text;
};

const GoldenMail kGolden[] = {
    {"123400.123",
     {"0000", "123456", "Brown, A", "1234", "111111", "Smith, J", "Lab results for Mrs. Tremblay", "240315", 34200},
     "Please call me about the results.\r\nThanks, John"},
    {"12345612.345", {"", "", "KVO Inc. Customer Services", "0000", "123456", "Brown, A", "", "991231", 0},
     "The printer stopped."},
    {"11583800.007",
     {"0000", "012345", "HARTLEY, S", "0000", "115838", "CAMPBELL, SUSAN", "Re: Road test referral", "261201", 43200},
     "Seen her today; letter follows.\r\nS. Campbell"},
};

TEST(MailMessageFile, WrittenFilesMatchTheGoldenFiles) {
  for (const GoldenMail& g : kGolden) {
    EXPECT_EQ(mailHeaderBytes(g.header) + g.text, golden(g.file)) << g.file;
  }
}

TEST(MailMessageFile, GoldenFilesReadBackIntoTheirFields) {
  for (const GoldenMail& g : kGolden) {
    const std::string bytes = golden(g.file);
    const ReceivedMail mail = readMailMessage(bytes);
    ASSERT_EQ(mail.isMail, 1) << g.file;
    // The addressee's group and provider of a customer-services message are
    // blank in the file and come back empty.
    EXPECT_EQ(mail.header.toGroup, std::string(g.header.toGroup).empty() ? "" : g.header.toGroup);
    EXPECT_EQ(mail.header.toName, g.header.toName);
    EXPECT_EQ(mail.header.fromGroup, g.header.fromGroup);
    EXPECT_EQ(mail.header.fromProvider, g.header.fromProvider);
    EXPECT_EQ(mail.header.fromName, g.header.fromName);
    EXPECT_EQ(mail.header.subject, g.header.subject);
    EXPECT_EQ(mail.header.dateYymmdd, g.header.dateYymmdd);
    EXPECT_EQ(mail.header.seconds, g.header.seconds);
    EXPECT_EQ(mail.text, g.text);
    EXPECT_EQ(mail.headerLength, kMailHeaderLength);
    EXPECT_EQ(mail.textLength, bytes.size() - kMailHeaderLength);
  }
}

TEST(MailMessageFile, HeaderIsAlways253BytesWhateverTheFields) {
  MailHeader h;
  h.subject = std::string(80, 'S');
  h.toName = std::string(60, 'N');
  h.fromName = "x";
  h.dateYymmdd = "";
  h.seconds = 86399;
  const std::string bytes = mailHeaderBytes(h);
  ASSERT_EQ(bytes.size(), kMailHeaderLength);
  EXPECT_EQ(bytes.substr(21, 12), std::string(10, ' ') + "\r\n");
  EXPECT_EQ(bytes.substr(21 + 12 + 42 + 12 + 42, 52), std::string(50, 'S') + "\r\n");
  EXPECT_EQ(bytes.substr(21 + 12 + 42 + 12 + 42 + 52, 8), std::string(6, ' ') + "\r\n");
  EXPECT_EQ(bytes.substr(21 + 12 + 42 + 12 + 42 + 52 + 8, 32), "86399" + std::string(25, ' ') + "\r\n");
}

TEST(MailMessageFile, FilesThatAreNoMailAreRefused) {
  for (const char* bytes : {"", "KVO MAIL TYPE ID: M", "KVO MAIL TYPE ID: X\r\n", " KVO MAIL TYPE ID: M\r\n"}) {
    EXPECT_EQ(readMailMessage(bytes).isMail, 0) << bytes;
  }
  // Trailing blanks of the type line do not count.
  EXPECT_EQ(readMailMessage("KVO MAIL TYPE ID: M  \r\n").isMail, 1);
}

TEST(MailMessageFile, ShortHeaderLeavesTheRestAsText) {
  const ReceivedMail mail = readMailMessage("KVO MAIL TYPE ID: M\r\n1234111111\r\nSmith   \r\nno line end");
  ASSERT_EQ(mail.isMail, 1);
  EXPECT_EQ(mail.header.toGroup, "1234");
  EXPECT_EQ(mail.header.toProvider, "111111");
  EXPECT_EQ(mail.header.toName, "Smith");
  EXPECT_EQ(mail.header.subject, "");
  EXPECT_EQ(mail.header.dateYymmdd, "");
  EXPECT_EQ(mail.text, "no line end");
  EXPECT_EQ(mail.headerLength, 21u + 12u + 10u);
}

TEST(MailMessageFile, CutFileCarriesTheNoteInItsText) {
  const std::string bytes = mailHeaderBytes(MailHeader{}) + std::string(kMailMostBytes - kMailHeaderLength, 'a') +
                            kMailTruncatedNote;
  const ReceivedMail mail = readMailMessage(bytes);
  EXPECT_EQ(mail.textLength, kMailMostBytes - kMailHeaderLength + std::string(kMailTruncatedNote).size());
  const std::string note = kMailTruncatedNote;
  EXPECT_EQ(mail.text.substr(mail.text.size() - note.size()), note);
}

TEST(MailMessageFile, FileNamesFollowTheAccountAndCounter) {
  struct Case {
    const char* group;
    const char* provider;
    const char* counter;
    const char* site;
    const char* name;
  };
  const Case cases[] = {
      {"1234", "111111", "2000000123", "", "123400.123"},
      {"1234", "111111", "2000012345", "", "123412.345"},
      {"1234", "111111", "2000012345", "7", "123472.345"},
      {"0000", "123456", "2000012345", "", "12345612.345"},
      // A short counter is read as ten digits.
      {"1234", "111111", "1", "", "123400.001"},
      {"1234", "111111", "abc", "", ""},
  };
  for (const Case& c : cases) {
    const std::string name = mailFileName(transmissionAccount(c.group, c.provider), c.counter, c.site);
    EXPECT_EQ(name, c.name) << c.group << " " << c.counter;
    if (!name.empty()) {
      EXPECT_TRUE(isServerFileName(name)) << name;
    }
  }
}

TEST(MailMessageFile, ReplyQuoteHoldsAtMost200Characters) {
  EXPECT_EQ(replyQuote("Thanks"), "<< Thanks ...>>\r\n");
  const std::string quote = replyQuote(std::string(300, 'x'));
  EXPECT_EQ(quote, "<< " + std::string(200, 'x') + " ...>>\r\n");
}

TEST(MailMessageFile, StoredTimesCountFromTheBase) {
  EXPECT_EQ(storedTime(43200), "1043200");
  EXPECT_EQ(secondsOfStoredTime("1034200"), 34200);
  EXPECT_EQ(secondsOfStoredTime(""), 0);
}

// A received time line is the sender's text: digits past any time of day
// read as no time instead of running the number past the width of long
// (a sanitizer build stops on the overflow).
TEST(MailMessageFile, TimeLinesOfTooManyDigitsReadAsNoTime) {
  struct Case {
    std::string line;
    long value;
  };
  const Case cases[] = {
      {"34200", 34200},
      {"000000000034200", 34200},
      {"999999999", 999999999},
      {"1000000000", 0},
      {std::string(19, '9'), 0},
      {std::string(30, '7'), 0},
      {"12:30 pm", 1230},
  };
  for (const Case& c : cases) {
    std::string bytes = mailHeaderBytes(MailHeader());
    const std::size_t timeLine = kMailHeaderLength - 2 * 32;
    bytes.replace(timeLine, 30, c.line + std::string(30 - c.line.size(), ' '));
    EXPECT_EQ(readMailMessage(bytes).header.seconds, c.value) << c.line;
  }
  EXPECT_EQ(secondsOfStoredTime(std::string(40, '7')), 0);
  EXPECT_EQ(secondsOfStoredTime("0001034200"), 34200);
}

}  // namespace
