#include "app/comms/rules/MailMessageFile.h"

#include "app/comms/rules/RasTree.h"
#include "app/documents/formats/PlainText.h"

namespace kvo::comms {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kAccountWidth = 10;
constexpr std::size_t kNameWidth = 40;
constexpr std::size_t kSubjectWidth = 50;
constexpr std::size_t kDateWidth = 6;
constexpr std::size_t kTimeWidth = 30;
constexpr std::size_t kQuoteLength = 200;
constexpr std::size_t kGroupWidth = 4;
constexpr std::size_t kProviderWidth = 6;
constexpr int kHeaderLines = 9;

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text + kLineEnd;
}

// The digits of a time field as a number. A stored time has seven digits; a
// field with more than kMostTimeDigits of them (leading zeros aside) holds no
// time of day and reads as 0, before the number could outgrow a long.
constexpr int kMostTimeDigits = 9;

long digitsOf(const std::string& text) {
  long n = 0;
  int significant = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    if (n == 0 && c == '0') continue;
    if (++significant > kMostTimeDigits) return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// One line up to its CR LF, taken off the front of the rest; no CR LF gives
// an empty line and leaves the rest as it is.
std::string nextLine(std::string& rest, std::size_t& position) {
  const std::size_t end = rest.find(kLineEnd);
  if (end == std::string::npos) return std::string();
  std::string line = rest.substr(0, end);
  rest.erase(0, end + 2);
  position += end + 2;
  return trimmedRight(line);
}

std::string part(const std::string& line, std::size_t from, std::size_t width) {
  return from < line.size() ? line.substr(from, width) : std::string();
}

}  // namespace

std::string mailHeaderBytes(const MailHeader& h) {
  std::string bytes = std::string(kMailTypeLine) + kLineEnd;
  bytes += padded(h.toGroup + h.toProvider, kAccountWidth);
  bytes += padded(h.toName, kNameWidth);
  bytes += padded(h.fromGroup + h.fromProvider, kAccountWidth);
  bytes += padded(h.fromName, kNameWidth);
  bytes += padded(h.subject, kSubjectWidth);
  bytes += padded(h.dateYymmdd, kDateWidth);
  bytes += padded(std::to_string(h.seconds), kTimeWidth);
  bytes += padded(std::string(), kTimeWidth);
  return bytes;
}

ReceivedMail readMailMessage(const std::string& bytes) {
  ReceivedMail mail;
  std::string rest = bytes;
  std::size_t position = 0;
  if (nextLine(rest, position) != kMailTypeLine) return mail;
  std::string lines[kHeaderLines];
  for (int i = 1; i < kHeaderLines; ++i) lines[i] = nextLine(rest, position);
  mail.isMail = 1;
  MailHeader& h = mail.header;
  h.toGroup = part(lines[1], 0, kGroupWidth);
  h.toProvider = part(lines[1], kGroupWidth, kProviderWidth);
  h.toName = lines[2];
  h.fromGroup = part(lines[3], 0, kGroupWidth);
  h.fromProvider = part(lines[3], kGroupWidth, kProviderWidth);
  h.fromName = lines[4];
  h.subject = lines[5];
  h.dateYymmdd = lines[6].size() == kDateWidth ? lines[6] : std::string();
  h.seconds = digitsOf(lines[7]);
  mail.text = trimmedRight(rest);
  mail.headerLength = position;
  mail.textLength = bytes.size() - position;
  return mail;
}

std::string mailFileName(const std::string& account, const std::string& counterValue, const std::string& siteNo) {
  const std::string name = transferFileName(counterValue, siteNo);
  if (account.empty() || name.empty()) return std::string();
  return account + name;
}

std::string replyQuote(const std::string& text) {
  return "<< " + text.substr(0, kQuoteLength) + " ...>>" + kLineEnd;
}

long secondsOfStoredTime(const std::string& stored) {
  const long value = digitsOf(stored);
  return value >= kTimeBase ? value - kTimeBase : value;
}

std::string storedTime(long seconds) { return std::to_string(kTimeBase + seconds); }

}  // namespace kvo::comms
