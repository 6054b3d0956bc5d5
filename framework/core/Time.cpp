/*
 * Converts a time of day between seconds, typed text and display text in the Windows 12- or
 * 24-hour format. string and XXSXX load that format through profile on first use, and timcopy goes
 * through string. The format is static and shared by Time objects, so changed settings show only
 * after profile runs again.
 */
#include "framework/core/Time.h"

#include <cstdio>
#include <cstring>

#include "framework/core/Clock.h"
#include "framework/core/Intl.h"

int Time::timeFormat = -1;
String* Time::pStringSeperator = nullptr;
String* Time::pStringTimeFormat = nullptr;
String* Time::pStringReturn = nullptr;

namespace {

constexpr int kDay = 86400;
constexpr int kHalfDay = 43200;

// Creates the string behind a slot on first use, so callers can assign through the reference
// without testing for null.
String& settingText(String*& slot) {
  static String none;
  if (!slot) slot = new String;
  return slot ? *slot : none;
}

bool isDigitAt(const String& text, unsigned i) {
  return i < text.length() && text.pText()[i] >= '0' && text.pText()[i] <= '9';
}

// Decimal number at position start of text, at most two digits.
int twoDigitsAt(const String& text, unsigned start) {
  const char* p = text.pText();
  const unsigned n = text.length();
  int number = 0;
  for (unsigned i = start; i < n && i < start + 2; ++i) {
    if (p[i] < '0' || p[i] > '9') break;
    number = number * 10 + (p[i] - '0');
  }
  return number;
}

}  // namespace

Time& Time::setTime(int hours, int minutes, int secs) {
  if (hours < 0 || minutes < 0 || secs < 0 || hours > 23 || minutes > 59 || secs > 59) {
    seconds = 0;
    return *this;
  }
  seconds = hours * 3600 + minutes * 60 + secs;
  return *this;
}

void Time::getTime(int& hours, int& minutes, int& secs) const {
  hours = seconds / 3600;
  minutes = seconds % 3600 / 60;
  secs = seconds % 60;
}

Time& Time::dosTime(int minutes) {
  int h = 0, m = 0, s = 0;
  Clock::timeOfDay(h, m, s);
  setTime(h, m, s);
  return addTime(minutes);
}

Time& Time::addTime(int minutes) { return addTimeSeconds(minutes * 60); }

Time& Time::addTimeSeconds(int amount) {
  // Widening to 64 bits keeps the sum from overflowing before the modulo; 86000 + 1000 wraps past
  // midnight to 600.
  if (amount) seconds = static_cast<std::int32_t>((static_cast<long long>(seconds) + amount) % kDay);
  return *this;
}

int Time::timeUp(const Time& t) {
  dosTime(0);
  const int d = seconds - t.seconds;
  // The second range catches a t from before midnight: now 600 and t 86000 give d = -85400,
  // between -86400 and -43200, so the answer is 1.
  return (d > 0 && d < kHalfDay) || (d > -kDay && d < -kHalfDay) ? 1 : 0;
}

void Time::profile() {
  String key(21, 0);
  timeFormat = Intl::value(key.pText()).value() == 0 ? 1 : 0;
  String separatorKey(22, 0);
  const String separator = Intl::value(separatorKey.pText());
  settingText(pStringSeperator) = separator;
  const String two(25, 0);
  String format = two + separator + two;
  if (timeFormat == 1) format += String(230, 0) + String(26, 0);
  settingText(pStringTimeFormat) = format;
  settingText(pStringReturn);
}

String Time::string() {
  if (timeFormat == -1) profile();
  String result;
  if (seconds != 0) {
    int h = 0, m = 0, s = 0;
    getTime(h, m, s);
    char buffer[64];
    int n = 0;
    if (timeFormat == 1) {
      // Hour 0 shows as 12, 12 stays 12 and 13 becomes 1.
      const int shown = h > 12 ? h - 12 : h == 0 ? 12 : h;
      const String suffix(h >= 12 ? 229 : 228, 0);
      n = std::snprintf(buffer, sizeof buffer, settingText(pStringTimeFormat).pText(), shown, m, suffix.pText());
    } else {
      n = std::snprintf(buffer, sizeof buffer, settingText(pStringTimeFormat).pText(), h, m);
    }
    buffer[sizeof buffer - 1] = '\0';
    if (n > 0) result = String(buffer);
  }
  settingText(pStringReturn) = result;
  return result;
}

Time& Time::XXSXX(const String& text) {
  seconds = 0;
  if (timeFormat == -1) profile();
  const bool twelveHour = timeFormat == 1;
  bool pm = false;
  if (twelveHour) {
    const String am(228, 0);
    const String pmText(229, 0);
    // On the 12-hour clock a text with neither marker stays blank, as its half of the day cannot
    // be told.
    if (text.subStringIndex(am) >= 0)
      pm = false;
    else if (text.subStringIndex(pmText) >= 0)
      pm = true;
    else
      return *this;
  }
  // A text without any digit of hours or minutes (a cleared entry) stays
  // blank rather than becoming midnight.
  if (!isDigitAt(text, 0) && !isDigitAt(text, 1) && !isDigitAt(text, 3) && !isDigitAt(text, 4)) return *this;
  // Minutes are read from position 3, so the text needs two places for the hours and one for the
  // separator.
  int hours = twoDigitsAt(text, 0);
  const int minutes = twoDigitsAt(text, 3);
  // The modulo turns 12 AM into 0 and 12 PM into 0 + 12.
  if (twelveHour) hours = hours % 12 + (pm ? 12 : 0);
  setTime(hours, minutes, hours == 0 && minutes == 0 ? 1 : 0);
  return *this;
}

void Time::timcopy(char* destination, const char* text, int n) {
  if (!destination || n < 0) return;
  // An amount of 104500000 gives 1045000, less 1000000 leaves 45000, shown as 12:30 on the 24-hour
  // clock. Values outside the day become blank.
  long stored = String(text).valueLong() / 100;
  if (stored > 1000000) stored -= 1000000;
  if (stored < 0 || stored >= kDay) stored = 0;
  Time time(stored);
  const String shown = time.string();
  const unsigned count = shown.length() < static_cast<unsigned>(n) ? shown.length() : static_cast<unsigned>(n);
  std::memcpy(destination, shown.pText(), count);
  destination[count] = '\0';
}
