/*
 * Repairs the links between the main tables: it adds parent rows that claims name but that do not
 * exist, deletes items without an owner, and folds duplicate rows into one. The public functions
 * mostly supply table, column and tag numbers to two shared walks, addMissingParents and
 * mergeDuplicates, and the latter relies on moveReferences to repoint dependent rows. Duplicates
 * are found by comparing neighbours in tag order, so the tag chosen for a view matters as much as
 * its columns. Results are reported through the state's found and skipped.
 */
#include <windows.h>

#include <vector>

#include "app/admin/SupportRepairs.h"
#include "app/admin/SupportText.h"
#include "app/admin/SupportViews.h"
#include "framework/core/Date.h"
#include "framework/data/Link.h"
#include "schema/Columns.h"

namespace {

namespace sv = supportviews;
constexpr long kChar = Link::linkCharacter;
constexpr long kKey = Link::linkCharacter | Link::linkAutoKey;

// A parent row missing for the claims that name it: which claim column
// names it, where it lives and which two name columns say it was made here.
struct MissingParent {
  int claimColumn;
  int tableId;
  int firstName;
  int secondName;
};

// Looks up and adds through the same parents view, so when two claims name the missing key P7, the
// first adds the row and the second finds it.
void addMissingParents(SupportState& state, const MissingParent& parent) {
  Vue claims;
  sv::openTable(claims, tbl::kClaim, {{col::claim::kClaimkey, kKey}, {parent.claimColumn, kChar}},
                tag::claim::kClaimno);
  Vue parents;
  sv::openTable(parents, parent.tableId, {{0, kKey}, {parent.firstName, kChar}, {parent.secondName, kChar}}, 0);
  const String placeholder(text::support::kPlaceholderName, 1);
  for (Record claim = claims.goBeg(); !claim.isBlank(); claim = sv::next(claims, claim)) {
    const String key = sv::trimmed(claim.getString(parent.claimColumn));
    // A blank key names no parent: a row made for it would get a new key
    // of its own and mend nothing.
    if (key.length() == 0) {
      // Only a missing patient key is counted; a claim without a referrer key is passed over
      // silently.
      if (parent.tableId == tbl::kPatient) ++state.skipped;
      continue;
    }
    if (!sv::find(parents, key).isBlank()) continue;
    MessageBeep(0);
    state.found = 1;
    Record row;
    row.setString(placeholder, parent.firstName);
    row.setString(placeholder, parent.secondName);
    // The new row takes the key the claim already holds, so the claim itself needs no change.
    sv::add(parents, row, key);
  }
}

// A table whose rows point to another one: the referencing column and a
// tag of the table ordered by it.
struct Reference {
  int tableId;
  int column;
  int index;
};

// Keeps the first row of each compared value (in the order of the tag),
// moves every reference of a later one to it and deletes the later one.
struct Merge {
  int tableId;
  int index;
  int comparedColumn;
  std::vector<Reference> references;
  bool beep;
};

// The tag must order rows by the compared column. For values A, A, B with keys k1, k2, k3, k1 is
// kept, references to k2 move to k1, k2 is deleted, and B starts a new group. Rows with a blank
// value are never merged with each other.
void mergeDuplicates(SupportState& state, const Merge& merge) {
  Vue rows;
  sv::openTable(rows, merge.tableId, {{0, kKey}, {merge.comparedColumn, kChar}}, merge.index);
  String keptKey;
  String keptValue;
  Record row = rows.goBeg();
  while (!row.isBlank()) {
    const String value = sv::trimmed(row.getString(merge.comparedColumn));
    if (value.length() == 0 || !(value == keptValue)) {
      keptKey = row.getString(0);
      keptValue = value;
      row = sv::next(rows, row);
      continue;
    }
    if (merge.beep) MessageBeep(0);
    state.found = 1;
    const String duplicate = row.getString(0);
    // References move before the row is deleted: if the run stops in between, the duplicate is
    // still there for the next run to find.
    for (const Reference& r : merge.references) moveReferences(state, r.tableId, r.column, r.index, duplicate, keptKey);
    row = sv::removeAndNext(rows, row);
  }
}

// Every reference to a patient: claims, their items, visits, laboratory
// requisitions and appointments.
std::vector<Reference> patientReferences() {
  return {{tbl::kClaim, col::claim::kPatkey, tag::claim::kPatient},
          {tbl::kService, col::service::kPatkey, tag::service::kPatient},
          {tbl::kVisit, col::visit::kPatient, tag::visit::kPatient},
          {tbl::kLabreq, col::labreq::kPatient, tag::labreq::kPatient},
          {tbl::kSchedule, col::schedule::kPatient, tag::schedule::kPatient}};
}

}  // namespace

void reindexTables(SupportState& state, int tableId) {
  Vue view;
  sv::openTable(view, tableId, {}, 0);
  // A zero result from index() counts as an inconsistency and so selects the fixed text in the end
  // message.
  if (!view.index(0, 0, 1)) state.found = 1;
}

void addMissingPatients(SupportState& state) {
  addMissingParents(state, {col::claim::kPatkey, tbl::kPatient, col::patient::kSurname, col::patient::kFirstname});
}

void addMissingReferrers(SupportState& state) {
  addMissingParents(state, {col::claim::kReferkey, tbl::kRefer, col::refer::kSurname, col::refer::kFirstname});
}

void removeOrphanItems(SupportState& state) {
  Vue items;
  sv::openTable(items, tbl::kService, {{col::service::kItemkey, kKey}, {col::service::kClaimkey, kChar}},
                tag::service::kClaimkey);
  Vue claims;
  sv::openTable(claims, tbl::kClaim, {{col::claim::kClaimkey, kKey}}, tag::claim::kClaimkey);
  Vue superCodes;
  sv::openTable(superCodes, tbl::kSupercod, {{col::supercod::kKey, kKey}}, tag::supercod::kKey);
  Record item = items.goBeg();
  while (!item.isBlank()) {
    const String owner = item.getString(col::service::kClaimkey);
    // An item's claim key column may name either a claim or a super code, so an item is an orphan
    // only when both lookups come back blank.
    if (!sv::find(claims, owner).isBlank() || !sv::find(superCodes, owner).isBlank()) {
      item = sv::next(items, item);
      continue;
    }
    MessageBeep(0);
    state.found = 1;
    item = sv::removeAndNext(items, item);
  }
}

void mergeDuplicateReferrers(SupportState& state) {
  // Rebuilt first because the merge depends on the tag's order.
  reindexTables(state, tbl::kRefer);
  mergeDuplicates(state, {tbl::kRefer,
                          tag::refer::kDoctorno,
                          col::refer::kDoctorno,
                          {{tbl::kPatient, col::patient::kReferkey, tag::patient::kRefer},
                           {tbl::kClaim, col::claim::kReferkey, tag::claim::kReferkey}},
                          true});
}

void mergeDuplicatePatients(SupportState& state) {
  reindexTables(state, tbl::kPatient);
  mergeDuplicates(state, {tbl::kPatient, tag::patient::kHealthno, col::patient::kHealthno, patientReferences(), true});
}

// The same merge as mergeDuplicatePatients, but without reindexing first and without a beep for
// each duplicate.
void mergePatientsByHealthNumber(SupportState& state) {
  mergeDuplicates(state, {tbl::kPatient, tag::patient::kHealthno, col::patient::kHealthno, patientReferences(), false});
}

void moveReferences(SupportState&, int tableId, int column, int index, const String& oldKey, const String& newKey) {
  // Equal keys would loop forever below, as a rewritten row would stay in the node. A blank old
  // key would gather rows that name no parent.
  if (oldKey.length() == 0 || oldKey == newKey) return;
  Vue view;
  sv::openTable(view, tableId, {{0, kKey}, {column, kChar}}, index, column);
  sv::setNode(view, column, oldKey);
  // Each write takes the row out of the node for the old key, so the loop starts again at the
  // beginning instead of stepping on. Three matching rows become two, one, none. A failed write
  // must end the loop, or the same row would come back endlessly.
  for (Record row = view.goBeg(); !row.isBlank(); row = view.goBeg()) {
    row.setString(newKey, column);
    if (!sv::write(view, row)) return;
  }
}

// Doctor and date alone decide what is a duplicate, and the first row in tag order stays. Only
// neighbours are compared, so the tag has to bring equal pairs together.
void removeDuplicateScheduleNotes(SupportState& state) {
  Vue notes;
  sv::openTable(notes, tbl::kSchednot,
                {{col::schednot::kKey, kKey}, {col::schednot::kDoctor, kChar}, {col::schednot::kDate, Link::linkDate}},
                tag::schednot::kDay);
  Record kept;
  kept.setLong(Date().dayNumber, col::schednot::kDate);
  Record row = notes.goBeg();
  while (!row.isBlank()) {
    Record after = sv::next(notes, row);
    const bool same = row.getString(col::schednot::kDoctor) == kept.getString(col::schednot::kDoctor) &&
                      row.getLong(col::schednot::kDate) == kept.getLong(col::schednot::kDate);
    if (!same) {
      kept = row;
      row = after;
      continue;
    }
    state.found = 1;
    row = sv::removeAndNext(notes, row);
  }
}
