#pragma once

#include <string>

// Civil dates as day numbers (days since 1970-01-01), enough for the demo
// practice to place claims and appointments around a given day.
namespace mkdata {

struct CivilDate {
  int year;
  int month;
  int day;
};

int dayNumber(CivilDate date);
CivilDate civilDate(int dayNumber);
// 0 = Sunday .. 6 = Saturday.
int weekday(int dayNumber);
// "YYYYMMDD", the form a DBF date field stores.
std::string dateText(int dayNumber);
// Reads "YYYYMMDD"; false on anything that is not a real calendar day.
bool parseDateText(const std::string& text, int& dayNumber);

}  // namespace mkdata
