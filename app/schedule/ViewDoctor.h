#pragma once

#include <functional>

#include "app/schedule/rules/ColumnRows.h"
#include "framework/core/Date.h"
#include "framework/core/List.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

class Array;
class DataDocument;
class Window;

// What the weekly, monthly and multi-doctor views do alike with their
// doctor, their window and their appointments.
namespace viewdoctor {

// The doctor of a row picked from the doctors' names (key, surname, first
// name, alias and provider number in the pick list's fields 3 to 7).
Record pickedDoctor(Record& chosen);
// Surname, a comma and the first initial; empty without a surname.
String shortName(const String& surname, const String& firstName);
String shortName(Record& doctor);
// The view's title, with " - " and the doctor's short name when there is one.
String caption(int titleId, const String& name);
// The next or the previous doctor for the stepper; a beep at either end.
void stepDoctor(Record& current, int direction, const std::function<void(Record&)>& adopt);
// A new appointment, which takes its date and doctor from the open views.
void openNewAppointment();
// SCHEDULE and PATIENT, the grid's tables of the day's appointments.
void addAppointmentTables(List& tables);
// Fills the MDI client with the window (unless the children are
// maximized), at least leastHeight pixels high.
void fillClient(Window* dialog, int leastHeight);
// The document's record grid: framed, titled on top, selected by rows.
void addGrid(Array& fields, DataDocument* doc);
// The grid after its rows were published: in place it re-reads the rows
// it shows, else it shows the display from the top with nothing selected.
void showPublished(Window* grid, Vue& display, int inPlace);
// 1 when day is one of the two dates (either may be blank).
bool isOneOf(const Date& day, const Date& first, const Date& second);
// A row of the day's appointments as a cell shows it.
kvo::schedule::CellAppointment cellAppointment(Record& appointment);

}  // namespace viewdoctor
