#pragma once

#include <string>
#include <vector>

#include "app/schedule/rules/DayRows.h"

// The rows of the views that lay several days or doctors side by side (the
// weekly view's seven weekdays, the multi-doctor view's doctors): one
// midnight grid of the smallest slot length among the columns, each
// column's office periods re-timing the rows in turn (so a later column
// sees the times an earlier one set), a cell per row and column holding a
// dotted filler outside the column's hours, the block text of a blocked
// day inside them, and the appointments placed in it.
namespace kvo::schedule {

struct ColumnCell {
  // The first appointment placed in the cell.
  std::string key;
  std::string text;
};

struct ColumnRow {
  bool shown = false;
  long time = 0;
  std::vector<ColumnCell> cells;
};

// One appointment as a cell shows it.
struct CellAppointment {
  std::string key;
  std::string surname;
  std::string firstName;
  long start = 0;
  long minutes = 0;
};

// The row step of several columns: the smallest slot length that is set
// (above zero), in seconds; 15 minutes when none is.
long smallestSlotSeconds(const std::vector<long>& slotMinutes);

class ColumnRows {
 public:
  // filler: the text of a cell outside the office hours; blocked: the name
  // of an appointment without a patient.
  ColumnRows(std::string filler, std::string blocked);

  void start(long slotSeconds, int columns);
  // The column's filler in every row, then its periods marked with the
  // block text (empty on a day that is not blocked).
  void markColumn(int column, const DayHours& hours, const std::string& blockText);
  void alignLeadIns();
  // The first row of an appointment reads "minutes: S, J", the next ones
  // "S, J"; a second entry in a cell follows ": ".
  void place(int column, const CellAppointment& a);

  std::vector<ColumnRow> rows() const;
  long slotSeconds() const { return grid.slotSeconds(); }

 private:
  std::string fillerText;
  std::string blockedText;
  DayRowBuilder grid;
  // Per row, per column.
  std::vector<std::vector<ColumnCell>> cells;
  std::vector<bool> holding;
};

}  // namespace kvo::schedule
