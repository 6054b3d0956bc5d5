#pragma once

#include <vector>

#include "app/schedule/rules/DayRows.h"
#include "framework/core/Date.h"
#include "framework/core/List.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// The day rows of the schedule views as records (SlotRowLayout.h), the
// appointments read from the day's view, and the in-memory view a grid
// shows them from.
namespace dayslots {

// The status letter of an appointment row (its state flags from
// dayappointment::kFirstState); empty when no state is set.
String statusLetter(Record& appointment);
// One appointment row of the day's view, ready to be placed.
kvo::schedule::ViewAppointment viewAppointment(Record& appointment);
// The links of the day's view over SCHEDULE (table 0) and PATIENT
// (table 1), the provider and date making the node.
void addDayLinks(List& links);
// The day's view over SCHEDULE and PATIENT in the (doctor, date) order.
void openDayView(Vue& view);
// The node of a doctor's day in the day's view.
Record dayNode(const String& provider, Date date);

Record slotRecord(const kvo::schedule::DayRow& row);
std::vector<Record> slotRecords(const kvo::schedule::DayRowBuilder& builder);

// An in-memory view without tables for the rows a grid shows.
void openDisplayView(Vue& display);
// Shows the rows that are shown. In place: the display records keep their
// keys and are rewritten, so the grid keeps its place; when the times no
// longer match one to one, the display is rebuilt as without it.
void publishSlotRows(int updateInPlace, Vue& display, std::vector<Record>& rows);

}  // namespace dayslots
