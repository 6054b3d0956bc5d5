/*
 * Turns computed column rows into display records and back into actions: rowRecords lays rows out
 * by a Layout, and openDisplayView links a view with the same field numbers, so both must be given
 * the same Layout. The block functions link, open and search the DOCTBLOC view, and openFromSlot
 * turns a slot's key and time into an opened appointment document.
 */
#include "app/schedule/ColumnSlotRows.h"

#include <windows.h>

#include <cstdio>

#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/TableViews.h"
#include "app/schedule/CalendarTexts.h"
#include "app/schedule/ScheduleTexts.h"
#include "app/schedule/ViewRows.h"
#include "framework/data/Link.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace columnslots {

namespace {

namespace ks = kvo::schedule;
namespace t = scheduletext;

constexpr int kDisplayKey = 0;
constexpr int kShown = 3;
constexpr int kTime = 4;
constexpr int kNewAppointment = 1;
constexpr int kOpenAppointment = 2;
constexpr int kInitialStart = 4;

String text(const std::string& s) { return String(s.c_str()); }

using viewrows::trimmed;

}  // namespace

std::vector<Record> rowRecords(const ks::ColumnRows& rows, const Layout& layout) {
  std::vector<Record> records;
  for (const ks::ColumnRow& row : rows.rows()) {
    Record r;
    r.setLong(row.shown ? 1 : 0, kShown);
    r.setString(text(ks::textOfTime(row.time)), kTime);
    // Both bounds matter: cells beyond the layout are dropped, and a row with fewer cells leaves
    // its later fields unset. With firstKey 5 and 7 columns the keys fill fields 5 to 11, so
    // firstText must be 12 or more.
    for (int c = 0; c < layout.columns && c < static_cast<int>(row.cells.size()); ++c) {
      r.setString(text(row.cells[static_cast<std::size_t>(c)].key), layout.firstKey + c);
      r.setString(text(row.cells[static_cast<std::size_t>(c)].text), layout.firstText + c);
    }
    records.push_back(r);
  }
  return records;
}

void openDisplayView(Vue& display, const Layout& layout) {
  display.body()->isBuffered = 1;
  List links(1);
  tableviews::addLink(links, kDisplayKey, Link::linkCharacter, 0, 0);
  tableviews::addLink(links, kShown, Link::linkLogical, kShown, 0);
  tableviews::addLink(links, kTime, Link::linkCharacter, kTime, 0);
  for (int c = 0; c < layout.columns; ++c) {
    tableviews::addLink(links, layout.firstKey + c, Link::linkCharacter, layout.firstKey + c, 0);
    tableviews::addLink(links, layout.firstText + c, Link::linkCharacter, layout.firstText + c, 0);
  }
  display.setLinks(links);
}

void addBlockLinks(List& links) {
  namespace b = col::doctbloc;
  links.insert(new Link(block::kKey, Link::linkAutoKey | Link::linkCharacter, b::kKey, 0, 0));
  links.insert(new Link(block::kDoctor, Link::linkCharacter, b::kDoctor, 0, 0));
  links.insert(new Link(block::kDate, Link::linkDate, b::kDate, 0, 0));
  links.insert(new Link(block::kText, Link::linkCharacter, b::kText, 0, 0));
}

void openBlockView(Vue& view) {
  List links(1);
  addBlockLinks(links);
  tableviews::openView(view, links, {tbl::kDoctbloc}, tag::doctbloc::kDay);
}

// The search key is the trimmed provider number followed by the day's ansi text, the (doctor,
// date) order of the index. An empty provider or blank day returns a blank record without a
// search.
Record blockRow(Vue& view, const String& provider, const Date& day) {
  String number = trimmed(provider);
  if (!number.length() || day.isBlank()) return Record();
  String key = number;
  Date copy = day;
  key += copy.ansi(0);
  int found = 0;
  Record row = view.seek(key, found);
  // The row itself decides the match, not the found flag: a row of another doctor or day counts as
  // no block.
  if (row.isBlank() || trimmed(row.getString(block::kDoctor)) != number ||
      row.getLong(block::kDate) != day.dayNumber) {
    return Record();
  }
  return row;
}

void openFromSlot(const String& key, const String& time) {
  Record answers;
  MessageBeep(0);
  if (trimmed(key).length()) {
    const int answer = Message::make(t::kBookedText, t::kBookedTitle, Message::kAdd | Message::kView | Message::kCancel,
                                     Message::kQuestion, 1, answers);
    // With the Add, View and Cancel buttons, kAnswerNo stands for View and kAnswerYes for Add. Add
    // falls through to the new appointment below; other answers leave without opening anything.
    if (answer == Message::kAnswerNo) {
      Record open;
      open.setString(trimmed(key), 0);
      DocumentFrame::get().openDocument(doc::kAppointment, open, kOpenAppointment);
      return;
    }
    if (answer != Message::kAnswerYes) return;
  } else if (Message::make(t::kNotBookedText, t::kNotBookedTitle, Message::kYes | Message::kNo, Message::kQuestion, 1,
                           answers) != Message::kAnswerYes) {
    return;
  }
  Record fresh;
  fresh.setString(time, kInitialStart);
  DocumentFrame::get().openDocument(doc::kAppointment, fresh, kNewAppointment);
}

ks::ColumnRows makeColumnRows() {
  return ks::ColumnRows(String(calendartext::kFiller, 1).pText(), String(t::kBlocked, 1).pText());
}

}  // namespace columnslots
