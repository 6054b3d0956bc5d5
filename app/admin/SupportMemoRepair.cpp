#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/admin/SupportMode.h"
#include "app/admin/SupportRepairs.h"
#include "app/admin/SupportViews.h"
#include "app/reference/ContextReports.h"
#include "app/reference/LookUpFrameHost.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Message.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"

namespace {

namespace sv = supportviews;
namespace hc = col::memohold;
constexpr long kChar = Link::linkCharacter;
constexpr long kKey = Link::linkCharacter | Link::linkAutoKey;
constexpr const char* kSignature = "Note Ref. #: ";
constexpr unsigned kKeyLength = 10;
// Only the first four memo columns of a table are checked and salvaged.
constexpr int kSlots = 4;
// The repair view's fields: the key, the owning patient, then the memos.
constexpr int kOwnerField = 1;
constexpr int kFirstMemoField = 2;
// The reports offered for the texts that stayed in the salvage table.
constexpr int kSalvageReports = 60200;

// The key a memo text is signed for; empty for an unsigned text.
String memoReference(const String& text) {
  const unsigned prefix = static_cast<unsigned>(std::strlen(kSignature));
  if (text.length() < prefix || std::strncmp(text.pText(), kSignature, prefix) != 0) return String();
  String ref(text);
  ref.subString(prefix, kKeyLength);
  return sv::trimmed(ref);
}

String signedText(const String& key, const String& text) {
  String padded(key);
  padded.pad(kKeyLength);
  String out(kSignature);
  out += padded;
  out += String("\r\n");
  out += text;
  return out;
}

// The column of a table that holds the owning patient's key.
int patientKeyColumn(const String& tableName) {
  const schema::Table* table = schema::tableByName(tableName.pText());
  if (!table || table->id > tbl::kMemohold - 1) return 0;
  switch (table->id) {
    case tbl::kClaim:
    case tbl::kPayment:
      return 2;
    case tbl::kVisit:
    case tbl::kSchedule:
    case tbl::kLabreq:
    case tbl::kLabrepor:
    case tbl::kRx:
    case tbl::kCpp:
      return 1;
    default:
      return 0;
  }
}

void openHold(Vue& hold) {
  sv::openTable(hold, tbl::kMemohold,
                {{hc::kKey, kKey}, {hc::kRefkey, kChar}, {hc::kTable, kChar}, {hc::kMemo1, kChar},
                 {hc::kMemo2, kChar}, {hc::kMemo3, kChar}, {hc::kMemo4, kChar}},
                tag::memohold::kTable, hc::kTable);
}

String tablePathOf(SupportState& state, const String& name) {
  return Qel::cbVersion ? name : state.dataDirectory + name;
}

// The repair view's links: key, owner and the first memo columns. Answers
// the number of memo columns linked.
int memoLinks(SupportState& state, const String& name, List& memos) {
  List links(1);
  links.insert(new Link(0, kKey, 0, 0, 0));
  links.insert(new Link(kOwnerField, kChar, patientKeyColumn(name), 0, 0));
  Vue probe;
  probe.setLinks(links);
  List paths(1);
  paths.insert(new String(tablePathOf(state, name)));
  probe.setDataBases(paths);
  memos.insert(new Link(0, kKey, 0, 0, 0));
  memos.insert(new Link(kOwnerField, kChar, patientKeyColumn(name), 0, 0));
  int slot = 0;
  for (int column = 0; slot < kSlots && probe.getFieldName(column, 0).length(); ++column) {
    if (!probe.isFieldMemo(column, 0)) continue;
    memos.insert(new Link(kFirstMemoField + slot, kChar, column, 0, 0));
    ++slot;
  }
  return slot;
}

// Moves the damaged texts of the row into a salvage row and signs or
// blanks them in the row.
void salvageRow(Vue& rows, Vue& hold, Record& row, const String& name, int slots) {
  const String key = sv::trimmed(row.getString(0));
  Record salvage;
  salvage.setString(row.getString(kOwnerField), hc::kRefkey);
  salvage.setString(name, hc::kTable);
  for (int slot = 0; slot < slots; ++slot) {
    const String text = row.getString(kFirstMemoField + slot);
    const String ref = memoReference(text);
    if (ref.length() && !(ref == key)) {
      salvage.setString(text, hc::kMemo1 + slot);
      row.setString(String(), kFirstMemoField + slot);
    } else if (ref.length() == 0 && text.length()) {
      salvage.setString(text, hc::kMemo1 + slot);
      row.setString(signedText(key, text), kFirstMemoField + slot);
    }
  }
  sv::write(hold, salvage);
  sv::write(rows, row);
}

// Gives every salvaged text signed for a row of the table back to that
// row where its slot is empty or holds the same text; 0 when a text of the
// salvage row could not go home.
int giveBack(Vue& rows, Record& salvage, int slots) {
  int given = 1;
  for (int slot = 0; slot < kSlots; ++slot) {
    const String text = salvage.getString(hc::kMemo1 + slot);
    const String ref = memoReference(text);
    if (ref.length() == 0) {
      if (text.length()) given = 0;
      continue;
    }
    Record owner = slot < slots ? sv::find(rows, ref) : Record();
    const String held = owner.getString(kFirstMemoField + slot);
    if (owner.isBlank() || (held.length() && !(held == text))) {
      given = 0;
      continue;
    }
    owner.setString(text, kFirstMemoField + slot);
    sv::write(rows, owner);
  }
  return given;
}

void repairTable(SupportState& state, Vue& hold, const String& name, int& left) {
  List links(1);
  const int slots = memoLinks(state, name, links);
  if (slots == 0) return;
  Vue rows;
  rows.setLinks(links);
  List paths(1);
  paths.insert(new String(tablePathOf(state, name)));
  rows.setDataBases(paths);
  rows.body()->indexNumber = 0;
  Qel::memoSignatureFix = 1;
  Qel::memoSignatureError = 0;
  Record row = rows.goBeg();
  while (!row.isBlank()) {
    const bool damaged = Qel::memoSignatureError != 0;
    Qel::memoSignatureError = 0;
    if (damaged) {
      state.found = 1;
      salvageRow(rows, hold, row, name, slots);
      Qel::memoSignatureError = 0;
    }
    row = sv::next(rows, row);
  }
  sv::setNode(hold, hc::kTable, name);
  Record salvage = hold.goBeg();
  while (!salvage.isBlank()) {
    const int given = giveBack(rows, salvage, slots);
    if (!given) left = 1;
    Record after = sv::next(hold, salvage);
    if (given) hold.del(salvage, 0);
    salvage = after;
  }
  Qel::memoSignatureError = 0;
  Qel::memoSignatureFix = 0;
}

std::vector<String> tableFiles(const String& folder) {
  std::vector<String> names;
  WIN32_FIND_DATAA found;
  const std::string pattern = std::string(folder.pText()) + "*.DBF";
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string name = found.cFileName;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    names.push_back(String(name.c_str()));
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

bool isSalvageTable(const String& name) {
  String upper(name);
  upper.upper();
  return std::strncmp(upper.pText(), "MEMOHOLD", 8) == 0;
}

}  // namespace

void repairMemoSignatures(SupportState& state) {
  Vue hold;
  sv::openTable(hold, tbl::kMemohold, {{hc::kKey, kKey}, {hc::kTable, kChar}}, tag::memohold::kTable);
  sv::removeAll(hold);
  Qel::memoSignatureError = 0;
  hold.index(0, 0, 0);
  Vue salvage;
  openHold(salvage);
  int left = 0;
  for (const String& name : tableFiles(state.dataDirectory)) {
    if (isSalvageTable(name)) continue;
    repairTable(state, salvage, name, left);
  }
  hold.index(0, 0, 0);
  if (left) {
    support::closeWaitWindow(state);
    List none(1);
    contextReports(frameLookUpHost(), 0, 1, kSalvageReports, none, {}, {});
  }
  endSupportOperation(state);
}
