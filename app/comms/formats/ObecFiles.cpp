/*
 * Writes the fixed-width request line, cuts an answer record into its fields and applies the rules
 * around both. An answer goes through readObecResponse first, whose numeric code then selects the
 * branch in obecOutcome. isObecRequestDue and setsObecPending work from the patient's side, before
 * and after a request is written. No function keeps state; each result depends on the arguments
 * alone.
 */
#include "app/comms/formats/ObecFiles.h"

#include "app/documents/formats/PlainText.h"

namespace kvo::comms {

namespace {

constexpr std::size_t kHealthNumberAt = 0;
constexpr std::size_t kHealthNumberLength = 10;
constexpr std::size_t kVersionAt = 10;
constexpr std::size_t kVersionLength = 2;
constexpr std::size_t kCodeAt = 12;
constexpr std::size_t kCodeLength = 2;
constexpr std::size_t kDateAt = 27;
constexpr std::size_t kDateLength = 8;
constexpr long kRenewAfterDays = 30;

std::string_view piece(std::string_view record, std::size_t at, std::size_t length) {
  // substr throws when the start lies beyond the end, so a short record must be caught here; one
  // that ends inside the field gives the part it has.
  if (at >= record.size()) return {};
  return record.substr(at, length);
}

std::string fitted(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

long numberOf(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long value = 0;
  // Stops at the first character that is no digit: " 5" gives 5, "5A" gives 5 and "A5" gives 0.
  for (; i < text.size() && isDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
  return value;
}

std::int64_t dateOf(std::string_view text) {
  if (text.size() != kDateLength || !kvo::isAllDigits(text)) return 0;
  const std::int64_t value = std::stoll(std::string(text));
  // For 20240315, dividing by 100 gives 202403, whose last two digits are the month 3; the day is
  // 15.
  const int month = static_cast<int>(value / 100 % 100);
  const int day = static_cast<int>(value % 100);
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  return value;
}

}  // namespace

std::string obecRequestLine(std::string_view healthNumber, std::string_view version) {
  return "OBEC01" + fitted(kvo::trimmedRight(healthNumber), kHealthNumberLength) + fitted(version, kVersionLength) + "\r\n";
}

ObecResponse readObecResponse(std::string_view record) {
  ObecResponse r;
  r.healthNumber = std::string(piece(record, kHealthNumberAt, kHealthNumberLength));
  r.version = kvo::trimmedRight(piece(record, kVersionAt, kVersionLength));
  r.codeText = std::string(piece(record, kCodeAt, kCodeLength));
  r.code = numberOf(r.codeText);
  r.date = dateOf(piece(record, kDateAt, kDateLength));
  return r;
}

ObecOutcome obecOutcome(const ObecResponse& response) {
  ObecOutcome out;
  out.response = response.codeText;
  const long code = response.code;
  if (code == 5) {
    out.status = "R";
    // Both " 5" and "05" read as 5, so the stored code is set to one spelling.
    out.response = "05";
    out.isInvalid = 1;
  } else if (code >= 50 && code <= 59) {
    out.setsExpiry = 1;
  } else if (code == 90 || code == 99) {
    out.clearsAnswerDate = 1;
  } else {
    // Code 0, from a field without a number, ends here too and counts as invalid.
    out.status = "R";
    out.isInvalid = 1;
  }
  return out;
}

int isObecRequestDue(const ObecRequestCase& c) {
  if (c.isInitPass) return 1;
  if (c.keyField != 0 && c.status != "R" && c.status != "V" && c.daysSinceAnswer >= kRenewAfterDays) return 1;
  if (c.isCardChanged) return 1;
  return c.isAppointmentPass ? 1 : 0;
}

int setsObecPending(const std::string& status, int isCardChanged) { return isCardChanged || status != "R" ? 1 : 0; }

}  // namespace kvo::comms
