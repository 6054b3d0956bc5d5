/*
 * Stands in for the program's frame and for a document, so that a test can run a real lookup and
 * read back what came of it. The host records what it is asked for; the probe document answers
 * fixed nodes and keeps each choice it is told of. Rows for the lists are derived from the pick
 * list descriptions themselves, and the links' flags decide each column's value. A test adds the
 * rows, opens the probe, sets a code and starts the lookup through runWithList, whose callback
 * drives the list with post and clickRow.
 */
#include "tests/app_lookups/LookUpFixture.h"

#include <windows.h>

#include <map>
#include <set>

#include "app/documents/DocumentFind.h"
#include "app/reference/PickListDescription.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"

namespace kvo::test {

namespace {

constexpr int kProbeTitle = 7600;

}  // namespace

Window* RecordingHost::owner() { return &d.frame(); }

// The leading :: picks the free function; without it the method would call itself for ever.
FormWindow* RecordingHost::activeDocument() { return ::activeDocument(); }

// The flag only raises the counter: the path answered is the harness's own either way.
String RecordingHost::tablePath(int tableId, int fromActiveDocument) {
  if (fromActiveDocument) ++fromDocumentPaths;
  return String(d.tablePath(tableId).c_str());
}

int RecordingHost::checkDoctorPassword(const String& doctorKey, int) {
  passwordsAsked.emplace_back(doctorKey.pText());
  return passwordAnswer;
}

// Opens no window. The record is copied into the list, so a test can read it after the caller's
// own has gone.
void RecordingHost::open(LookUpWindow window, Record& initial) { opened.emplace_back(window, initial); }

ProbeDocument::ProbeDocument(Record& initial)
    : DataDocument(Rect(0, 0, 300, 120), kProbeTitle, -1, 0, initial, 0) {
  // Called in the constructor's body, where virtual calls reach this class's overrides and the
  // member initializers have already run.
  initDocument(1);
}

void ProbeDocument::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kRaslog))); }

void ProbeDocument::makeFields(Array& fields) {
  CallBack none;
  Attr probe(nullptr, Rect(60, 10, 120, 19), String(), 0, ES_AUTOHSCROLL);
  probeField = new Field(probe, none, static_cast<long>(Field::flagInitialFocus) | static_cast<long>(Field::kindTextAlt), kProbeField,
                         ctEdit, 0);
  fields.insert(probeField);
}

void ProbeDocument::makeLinks(List& links) {
  links.insert(new Link(0, Link::linkAutoKey | Link::linkCharacter, col::raslog::kKey, 0, 0));
}

long ProbeDocument::buttonSet() { return static_cast<long>(Dialog::kOk | Dialog::kCancel); }

Record ProbeDocument::getRecord() {
  Record rec = DataDocument::getRecord();
  rec.setString(String("11"), 29);
  rec.setString(String("DOCLAB"), 52);
  return rec;
}

// The parameter hides the member of the same name, hence this->node.
void ProbeDocument::lookUpNode(long, Record& node) {
  node.setString(this->node, 0);
  node.setLong(number, 1);
}

void ProbeDocument::nodeRecord(Record& node, int& fragment) {
  node.setString(String("11"), 28);
  fragment = 0;
}

// Appends, so a lookup that tells the document twice leaves two entries; a test clears told
// between lookups.
void ProbeDocument::acceptLookUp(long lookUpCode, Record& chosen) { told.push_back({lookUpCode, chosen}); }

List ProbeDocument::reportRecords() {
  List records(1);
  for (const std::string& t : reportTexts) records.insert(new String(t.c_str()));
  return records;
}

// Replaces the top byte of the style and keeps the lower 24 bits: code 0x85 gives 0x85000000 plus
// the old low bits. The shift is done unsigned because codes from 0x80 up reach the sign bit of a
// 32-bit long. probeField must already be set by makeFields.
void ProbeDocument::setCode(int code) {
  const unsigned long style = (static_cast<unsigned long>(probeField->style) & 0x00FFFFFFUL) |
                              (static_cast<unsigned long>(code) << 24);
  probeField->style = static_cast<long>(style);
}

Window* ProbeDocument::probe() { return DocumentHarness::control(this, kProbeField); }

namespace {

// The columns to fill of each table the lists read, with how each is
// filled: the link flags the lists give it (the union over every list of
// the table).
std::map<int, std::map<int, unsigned long>> columnsToFill() {
  std::map<int, std::map<int, unsigned long>> out;
  for (const picklist::PickListDescription& spec : picklist::pickListDescriptions()) {
    for (const picklist::LinkSpec& l : spec.links) {
      // A link's table 0 means the list's main table, any other value its second one.
      const int table = l.table == 0 ? spec.tableId : spec.secondTableId;
      if (l.column == 0) continue;
      out[table][l.column] |= l.flags;
    }
  }
  return out;
}

constexpr unsigned long kAnyNode = picklist::kNode0 | picklist::kNode1 | picklist::kNode2;

// The order of the tests matters: a relating column takes the related row's key whatever its type,
// and the type tests come before the node test, so a numeric node column holds 1 or 2 and only the
// remaining types get "11". Other text is cut to the column's width: at width 3 the rows hold
// "ALP" and "BRA".
std::string fill(const schema::Column& c, unsigned long flags, const char* word, const std::string& related) {
  if (flags & picklist::kRelate1) return related;
  if (c.type == schema::FieldType::Date) return word[0] == 'A' ? "20240301" : "20240302";
  if (c.type == schema::FieldType::Logical) return "F";
  if (c.type == schema::FieldType::Numeric) return word[0] == 'A' ? "1" : "2";
  if (flags & kAnyNode) return "11";
  return std::string(word).substr(0, static_cast<std::size_t>(c.width));
}

}  // namespace

LookUpRows addLookUpRows(DocumentHarness& d) {
  LookUpRows keys;
  const auto tables = columnsToFill();
  // The related tables first, so that a relating column can name their rows.
  std::map<int, std::pair<std::string, std::string>> added;
  std::vector<int> order;
  std::map<int, int> relatedOf;
  for (const picklist::PickListDescription& spec : picklist::pickListDescriptions()) {
    if (!spec.secondTableId) continue;
    order.push_back(spec.secondTableId);
    // One related table is kept for each main table; a later description naming another replaces
    // it.
    relatedOf[spec.tableId] = spec.secondTableId;
  }
  for (const auto& [table, columns] : tables) order.push_back(table);
  std::set<int> done;
  for (int table : order) {
    // A table can be in the order twice, as a second table and as a main one; only its first place
    // adds rows.
    if (!done.insert(table).second) continue;
    const schema::Table* t = schema::tableById(table);
    // The ALPHA row relates to the related table's ALPHA row and BRAVO to BRAVO. A table with no
    // related one gets an empty pair, so its relating columns would be blank.
    const auto relatedKeys = relatedOf.count(table) ? added[relatedOf[table]] : std::pair<std::string, std::string>();
    std::pair<std::string, std::string> rowKeys;
    for (const char* word : {"ALPHA", "BRAVO"}) {
      std::vector<std::pair<int, std::string>> values;
      for (const auto& [column, flags] : tables.at(table)) {
        const std::string related = word[0] == 'A' ? relatedKeys.first : relatedKeys.second;
        values.emplace_back(column, fill(t->columns[static_cast<std::size_t>(column)], flags, word, related));
      }
      const std::string key = d.addRow(table, values);
      (word[0] == 'A' ? rowKeys.first : rowKeys.second) = key;
    }
    added[table] = rowKeys;
  }
  keys.insurerA = added[tbl::kInsuranc].first;
  keys.insurerB = added[tbl::kInsuranc].second;
  keys.labA = added[tbl::kLab].first;
  keys.doctorA = added[tbl::kDoctor].first;
  keys.doctorB = added[tbl::kDoctor].second;
  keys.byTable = added;
  // Added last, because it needs the keys of both insurer rows.
  d.addRow(tbl::kCredit, {{col::credit::kPatkey, "11"},
                          {col::credit::kInsurer1, keys.insurerA},
                          {col::credit::kInsurer2, keys.insurerB}});
  return keys;
}

void runWithList(DocumentHarness& d, ListSeen& seen, const std::function<void(LookUp*)>& act,
                 const std::function<void()>& start) {
  // Registered before start, which may not return until the list closes. act is copied, but seen
  // is held by reference and must outlive the lookup.
  d.gui().answerModal([&seen, act](Window* w) {
    auto* list = dynamic_cast<LookUp*>(w);
    if (!list) {
      PostMessageA(w->hWnd, WM_CLOSE, 0, 0);
      return;
    }
    seen.shown = true;
    seen.title = list->getWindowText().pText();
    auto* grid = static_cast<Table*>(list->pTable);
    seen.order = grid->vue.body()->indexNumber;
    seen.hasAdd = list->pWinAdd != nullptr;
    seen.hasView = (list->options & LookUp::kViewMode) != 0;
    act(list);
  });
  start();
  d.gui().pumpPending();
}

// Posted, not sent, so the command is handled after the caller has returned to the message loop,
// and several posts are taken in order.
void post(LookUp* list, int command) { PostMessageA(list->hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0); }

// Sent, so the click has been handled before a command posted next is seen. The point lies 2
// pixels inside the cell of column 1.
void clickRow(LookUp* list, int row, WPARAM keys) {
  auto* grid = static_cast<Table*>(list->pTable);
  const Rect cell = grid->rowAndCol2Rect(1, row);
  SendMessageA(grid->hWnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(cell.x + 2, cell.y + 2));
  SendMessageA(grid->hWnd, WM_LBUTTONUP, keys, MAKELPARAM(cell.x + 2, cell.y + 2));
}

}  // namespace kvo::test
