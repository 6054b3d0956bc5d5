/*
 * Lays several schedule columns over one shared row grid and builds a text cell for each row and
 * column. The calls build on each other: start sizes the grid, markColumn writes the fillers and
 * re-times rows, alignLeadIns settles the rows before the periods, and place finds its rows by
 * those final times. Marking a column after placing in it would overwrite its texts.
 */
#include "app/schedule/rules/ColumnRows.h"

#include <utility>

namespace kvo::schedule {

long smallestSlotSeconds(const std::vector<long>& slotMinutes) {
  long least = 0;
  for (long m : slotMinutes) {
    // Zero in least means that no set length was found yet; viewSlotSeconds turns it into the
    // default.
    if (m > 0 && (least == 0 || m < least)) least = m;
  }
  return viewSlotSeconds(least);
}

ColumnRows::ColumnRows(std::string filler, std::string blocked)
    : fillerText(std::move(filler)), blockedText(std::move(blocked)) {}

void ColumnRows::start(long slotSeconds, int columns) {
  grid.start(slotSeconds);
  const std::size_t n = grid.rows().size();
  cells.assign(n, std::vector<ColumnCell>(static_cast<std::size_t>(columns)));
  holding.assign(n, false);
}

void ColumnRows::markColumn(int column, const DayHours& hours, const std::string& blockText) {
  const auto c = static_cast<std::size_t>(column);
  for (auto& row : cells) row[c].text = fillerText;
  for (int k = 0; k < 4; ++k) {
    for (int r : grid.markPeriod(hours.begin[k], hours.end[k], grid.slotSeconds())) {
      cells[static_cast<std::size_t>(r)][c].text = blockText;
    }
  }
}

void ColumnRows::alignLeadIns() { grid.alignLeadIns(); }

void ColumnRows::place(int column, const CellAppointment& a) {
  const auto c = static_cast<std::size_t>(column);
  std::string prefix;
  std::string name = blockedText;
  if (!a.surname.empty()) {
    prefix = std::to_string(a.minutes) + ": ";
    const char surname = a.surname[0];
    const char first = a.firstName.empty() ? ' ' : a.firstName[0];
    name = std::string(1, surname) + ", " + std::string(1, first);
  }
  for (const DayRowBuilder::Span& span : grid.spanOf(a.start, a.minutes)) {
    const auto r = static_cast<std::size_t>(span.row);
    ColumnCell& cell = cells[r][c];
    holding[r] = true;
    if (cell.key.empty()) cell.key = a.key;
    // Only the filler gives way; a block text stays and the name follows it.
    if (cell.text == fillerText) cell.text.clear();
    if (!cell.text.empty()) cell.text += ": ";
    cell.text += prefix + name;
    // Later rows repeat the name alone: 30 minutes from the start of a 15-minute row give "30: S,
    // J", then "S, J".
    prefix.clear();
  }
}

std::vector<ColumnRow> ColumnRows::rows() const {
  std::vector<ColumnRow> out;
  const auto& dayRows = grid.rows();
  out.reserve(dayRows.size());
  for (std::size_t n = 0; n < dayRows.size(); ++n) {
    // One appointment in one column is enough to show the whole row outside the office hours.
    out.push_back(ColumnRow{dayRows[n].shown || holding[n], dayRows[n].time, cells[n]});
  }
  return out;
}

}  // namespace kvo::schedule
