#pragma once

#include <string>

// The mail message file: nine header lines, each closed by CR LF and all but
// the first cut or filled with blanks to a fixed width, then the message
// text byte for byte. Readers find the fields by line: the group number is
// the first four and the provider number the next six characters of the
// addressee's and the sender's lines.
namespace kvo::comms {

inline constexpr const char* kMailTypeLine = "KVO MAIL TYPE ID: M";
inline constexpr std::size_t kMailHeaderLength = 253;
// A received message is read whole; a longer file is cut to this size.
inline constexpr std::size_t kMailMostBytes = 32000;
inline constexpr const char* kMailTruncatedNote = "\r\n*** N.B. This file too long and was truncated! ***\r\n";
// The group number of a doctor without group.
inline constexpr const char* kNoGroup = "0000";
// Seconds since midnight are kept in the time fields above this base.
inline constexpr long kTimeBase = 1000000;

struct MailHeader {
  std::string toGroup;
  std::string toProvider;
  std::string toName;
  std::string fromGroup;
  std::string fromProvider;
  std::string fromName;
  std::string subject;
  // The message date as YYMMDD; empty for a blank date.
  std::string dateYymmdd;
  // The time of day in seconds since midnight.
  long seconds = 0;
};

// The 253 bytes of the header.
std::string mailHeaderBytes(const MailHeader& header);

// What a received file holds. isMail is 0 when its first line is not the
// mail type line; the file is then stored nowhere.
struct ReceivedMail {
  int isMail = 0;
  MailHeader header;
  std::string text;
  // The bytes of the nine lines with their CR LFs, and of the text.
  std::size_t headerLength = 0;
  std::size_t textLength = 0;
};

// Reads the bytes of a received file, the truncation note already added
// where the file was cut.
ReceivedMail readMailMessage(const std::string& bytes);

// The name of a message's outbox file: the sending transmission account
// followed by the outbox file name of the counter value; empty when either
// is unusable.
std::string mailFileName(const std::string& account, const std::string& counterValue, const std::string& siteNo);

// The quote a reply begins with: the first 200 characters of the text
// replied to between "<< " and " ...>>", closed by CR LF.
std::string replyQuote(const std::string& text);

// The seconds of a stored time ("1043200" for noon), and back.
long secondsOfStoredTime(const std::string& stored);
std::string storedTime(long seconds);

}  // namespace kvo::comms
