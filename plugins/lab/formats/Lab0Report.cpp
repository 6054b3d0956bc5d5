/*
 * Reads a report in one forward pass. The first line's fields are taken at once, then line feeds
 * are counted and each later field is cut when its line begins; after the tenth the rest becomes
 * the report text and the pass stops. A text with fewer lines leaves the remaining fields at their
 * empty or zero defaults.
 */
#include "plugins/lab/formats/Lab0Report.h"

namespace kvo::lab0 {

namespace {

// Positions in the report text (0-based): the line (its line feeds before
// it), the offset from the line's start and the width.
struct Place {
  int lineFeeds;
  std::size_t offset;
  std::size_t width;
};
constexpr Place kSurname{0, 16, 18};
constexpr Place kFirstName{0, 34, 13};
constexpr Place kSex{0, 47, 1};
constexpr Place kBirthDate{0, 52, 8};
constexpr Place kRequisition{3, 66, 8};
constexpr Place kReportDate{5, 67, 8};
constexpr Place kHealthNo{7, 66, 10};
constexpr int kTextLineFeeds = 10;

std::string_view cut(std::string_view text, std::size_t lineStart, const Place& p) {
  const std::size_t at = lineStart + p.offset;
  // Comparing by subtraction cannot wrap, and it keeps substr from throwing on a start past the
  // end. A field that starts inside is shortened: of a 20-character text the surname gets the last
  // 4.
  if (lineStart > text.size() || p.offset > text.size() - lineStart) return {};
  return text.substr(at, p.width);
}

std::string withoutTrailingBlanks(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// Answers 0 when the first character is no digit, which reportDateOf then refuses as a month or
// day.
int numberAt(std::string_view s, std::size_t start, std::size_t width) {
  int number = 0;
  for (std::size_t i = start; i < s.size() && i < start + width; ++i) {
    if (s[i] < '0' || s[i] > '9') break;
    number = number * 10 + (s[i] - '0');
  }
  return number;
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1-12, as it indexes the array.
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

void readFirstLine(std::string_view text, Report& r) {
  r.surname = withoutTrailingBlanks(cut(text, 0, kSurname));
  r.firstName = withoutTrailingBlanks(cut(text, 0, kFirstName));
  r.sex = withoutTrailingBlanks(cut(text, 0, kSex));
  r.birthDate = reportDateOf(cut(text, 0, kBirthDate));
}

}  // namespace

std::int64_t reportDateOf(std::string_view field) {
  if (field.empty()) return 0;
  const int yy = numberAt(field, 0, 2);
  const int month = numberAt(field, 3, 2);
  const int day = numberAt(field, 6, 2);
  const int year = yy < 50 ? yy + 2000 : yy + 1900;
  // The month is tested before daysIn uses it. "24/02/29" gives 20240229, while "23/02/29" gives 0
  // because 2023 has no such day.
  if (month < 1 || month > 12 || day < 1 || day > daysIn(month, year)) return 0;
  return static_cast<std::int64_t>(year) * 10000 + month * 100 + day;
}

Report parseReport(std::string_view whole) {
  const std::string_view text = whole.substr(0, whole.find('\0'));
  Report r;
  readFirstLine(text, r);
  int lineFeeds = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    ++lineFeeds;
    const std::size_t lineStart = i + 1;
    if (lineFeeds == kRequisition.lineFeeds) r.requisitionNo = std::string(cut(text, lineStart, kRequisition));
    if (lineFeeds == kReportDate.lineFeeds) r.reportDate = reportDateOf(cut(text, lineStart, kReportDate));
    if (lineFeeds == kHealthNo.lineFeeds) r.healthNo = std::string(cut(text, lineStart, kHealthNo));
    if (lineFeeds == kTextLineFeeds) {
      // A line feed was found, so the size is at least 1 and this cannot wrap. If that line feed
      // is the last character, lineStart lies beyond end and the text stays empty.
      const std::size_t end = text.size() - 1;
      if (lineStart < end) r.text = std::string(text.substr(lineStart, end - lineStart));
      break;
    }
  }
  return r;
}

}  // namespace kvo::lab0
