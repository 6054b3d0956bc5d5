/*
 * Takes a health card into the patient table and then shows the patient in a document.
 * mergeCardIntoPatient makes a record of the card, finds the stored patient by health number or
 * name, completes the record from the stored row and, after a question, writes it back.
 * bringToDocument then passes the record to the active document or to one opened through the
 * callbacks. The views and dialogs share one field numbering, the patient header's fields plus
 * those in pf, which lets the same record travel through all the steps.
 */
#include "app/shell/CardMerge.h"

#include <windows.h>

#include "app/claims/ClaimLayout.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormWindow.h"
#include "app/patients/CardText.h"
#include "app/patients/rules/PatientRules.h"
#include "framework/core/Date.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "schema/PatientHeaderLayout.h"

namespace {

// The merge's own fields beside the patient header: the document's key, the
// key of a document that carries its patient in the claim's field, and the
// patient's referring doctor.
namespace pf {
constexpr int kKey = 0;
constexpr int kKeyInClaim = doc::kCarriedPatientField;
constexpr int kReferKey = claimrec::kPatientReferKey;
}  // namespace pf
namespace ph = patientheader;

constexpr long kChar = Link::linkCharacter;
constexpr long kUniqueGroup0 = 0x80000000L;

String text(int id) { return String(id, 1); }

String str(const std::string& s) { return String(s.c_str()); }

// Splits the number by its decimal places: 19800315 gives day 15, month 3 and year 1980. Zero or a
// negative number gives the day number of an unset Date.
long dayOf(std::int64_t yyyymmdd) {
  Date d;
  if (yyyymmdd <= 0) return d.dayNumber;
  d.setDayMonthYear(static_cast<int>(yyyymmdd % 100), static_cast<int>(yyyymmdd / 100 % 100),
                    static_cast<int>(yyyymmdd / 10000));
  return d.checkRange().dayNumber;
}

// A null document is of no type, so callers need no test of their own.
int isType(FormWindow* doc, int typeId) { return doc && doc->isA(static_cast<ClassType>(typeId)); }

// Tells for which documents the patient's key stands in pf::kKeyInClaim rather than in pf::kKey;
// bringToDocument picks the field to read and to fill by it.
int carriesKeyIn28(FormWindow* doc) {
  for (int t : {doc::kClaim, doc::kLabRequisition, doc::kCashReceipt, doc::kAppointment, doc::kEncounter}) {
    if (isType(doc, t)) return 1;
  }
  return 0;
}

String trimmed(String s) { return s.trim(); }

void addLink(List& links, int field, long flags, int column) { links.insert(new Link(field, flags, column, 0, 0)); }

// The patient view in the layout above, walking the tag given.
void openPatientView(Vue& view, const String& table, int tag, bool isMergeView) {
  namespace pc = col::patient;
  List links(1);
  addLink(links, pf::kKey, 0x88, pc::kPatkey);
  addLink(links, ph::kSurname, kChar, pc::kSurname);
  addLink(links, ph::kFirstName, kChar, pc::kFirstname);
  addLink(links, ph::kBirthDate, Link::linkDate, pc::kBirthdate);
  addLink(links, ph::kHealthNumber, kChar | kUniqueGroup0, pc::kHealthno);
  addLink(links, ph::kCardProvince, kChar, pc::kHcprov);
  addLink(links, ph::kVersion, kChar, pc::kVersion);
  addLink(links, ph::kSex, kChar, pc::kSex);
  addLink(links, ph::kExpiry, Link::linkDate, pc::kExpiry);
  // The name search does without these fields. The merge needs them, because it copies them from
  // the stored row into the card's record.
  if (isMergeView) {
    addLink(links, ph::kChart, kChar, pc::kChartno);
    addLink(links, ph::kSubChart, kChar, pc::kSubchartno);
    addLink(links, ph::kPhone, kChar, pc::kPhoneno);
    addLink(links, ph::kBusinessPhone, kChar, pc::kBusno);
    addLink(links, ph::kStatus, kChar, pc::kStatus);
    addLink(links, ph::kEligibility, kChar, pc::kObecresp);
    addLink(links, ph::kEligibilityDate, Link::linkDate, pc::kObecdate);
    addLink(links, pf::kReferKey, kChar, pc::kReferkey);
  }
  List paths(1);
  paths.insert(new String(table));
  view.setLinks(links);
  view.setDataBases(paths);
  // The tag decides what a seek on the view expects: the start of a surname with the name tag, a
  // health number with the health number tag.
  view.body()->indexNumber = tag;
  view.body()->nodeFragment = 0;
  // The health number is looked up through its own tag.
  if (isMergeView) view.body()->uniqueIndexes.assign(1, tag::patient::kHealthno);
}

int ask(const String& line, int titleId, int buttons) {
  Record answers;
  return Message::make(line.pText(), text(titleId).pText(), buttons, Message::kQuestion, 1, answers);
}

// Sets the card's fields and no others, so it serves a blank record as well as a stored patient,
// whose key, chart and phone numbers stay as they were.
void copyCard(const kvo::patients::HealthCard& card, Record& p) {
  p.setString(str(card.healthNumber), ph::kHealthNumber);
  p.setLong(dayOf(card.birthDate), ph::kBirthDate);
  p.setLong(dayOf(card.expiry), ph::kExpiry);
  p.setString(str(card.surname), ph::kSurname);
  p.setString(str(card.firstName), ph::kFirstName);
  p.setString(str(card.versionCode), ph::kVersion);
  p.setString(str(card.sex), ph::kSex);
  // Every card read here is an Ontario card.
  p.setString(String("ON"), ph::kCardProvince);
}

}  // namespace

// The record has no patient key; mergeCardIntoPatient adds it for a known patient, and for a new
// card holder it stays empty.
Record CardMerge::patientOfCard(const kvo::patients::HealthCard& card) {
  Record p;
  copyCard(card, p);
  return p;
}

int CardMerge::findPatientWithoutHealthNumber(const kvo::patients::HealthCard& card) {
  Vue names;
  openPatientView(names, patientTable, tag::patient::kName, false);
  String start = str(card.surname.substr(0, 2));
  int found = 0;
  const String surname = str(card.surname);
  for (Record patient = names.seek(start, found); !patient.isBlank();) {
    if (!String::soundEx(patient.getString(ph::kSurname), surname)) return 0;
    // Only patients without a health number are offered, so a number already stored is not
    // replaced here. No goes on to the next patient, while Cancel ends the search.
    if (trimmed(patient.getString(ph::kHealthNumber)).length() == 0) {
      MessageBeep(0);
      const String line = text(cardtext::kMergeQuestion) + trimmed(patient.getString(ph::kFirstName)) + String(" ") +
                          trimmed(patient.getString(ph::kSurname));
      const int answer = ask(line, cardtext::kMergeTitle, Message::kYes | Message::kNo | Message::kCancel);
      if (answer == Message::kAnswerCancel) return 0;
      if (answer == Message::kAnswerYes) {
        copyCard(card, patient);
        String key;
        names.write(patient, key);
        return 1;
      }
    }
    // Asks for one row forward; any other count after the call means the step was not made in
    // full, and the walk ends there.
    int n = 1;
    patient = names.goOffSet(patient, n, 0);
    if (n != 1) break;
  }
  return 0;
}

// Expects a record that already carries the stored status letters, with the card's version code
// still in place, since the change of version is found by comparing it with the stored row. It
// changes only the record, so the caller has to write it afterwards.
void CardMerge::statusOfNewCard(Record& stored, Record& p) {
  const bool versionChanged = !(trimmed(stored.getString(ph::kVersion)) == trimmed(p.getString(ph::kVersion)));
  patients::PatientFacts facts;
  facts.surname = trimmed(p.getString(ph::kSurname)).pText();
  facts.firstName = trimmed(p.getString(ph::kFirstName)).pText();
  facts.hasBirthDate = !Date(p.getLong(ph::kBirthDate)).isBlank();
  facts.healthNumber = trimmed(p.getString(ph::kHealthNumber)).pText();
  facts.cardProvince = trimmed(p.getString(ph::kCardProvince)).pText();
  facts.sex = trimmed(p.getString(ph::kSex)).pText();
  const std::string status =
      patients::statusAfterSave(trimmed(p.getString(ph::kStatus)).pText(), versionChanged, patients::isComplete(facts));
  p.setString(String(status.c_str()), ph::kStatus);
  // Comes last so that the request starts from the status just set; the record it returns replaces
  // the one passed in.
  p = DocumentFrame::get().eligibilityRequest(p, pf::kKey);
}

void CardMerge::mergeCardIntoPatient(const kvo::patients::HealthCard& card) {
  isKnownPatient = 0;
  isWritten = 0;
  Vue merge;
  openPatientView(merge, patientTable, tag::patient::kHealthno, true);
  Record p = patientOfCard(card);
  if (!merge.checkUnique(p, 0) && !noNameSearch) findPatientWithoutHealthNumber(card);
  // Asked a second time because a Yes in the name search has just stored the number, and that
  // patient must now be treated as known.
  if (merge.checkUnique(p, 0)) {
    isKnownPatient = 1;
    String key = p.getString(ph::kHealthNumber);
    int found = 0;
    Record stored = merge.seek(key, found);
    // The stored values win for these fields, so the name keeps the practice's spelling. Version
    // code, sex, province, birth date and expiry stay as the card gave them.
    for (int f : {pf::kKey, ph::kSurname, ph::kFirstName, ph::kChart, ph::kSubChart, ph::kPhone,
                  ph::kBusinessPhone, pf::kReferKey})
      p.setString(stored.getString(f), f);
    for (int f : {ph::kStatus, ph::kEligibility}) p.setString(stored.getString(f), f);
    p.setLong(stored.getLong(ph::kEligibilityDate), ph::kEligibilityDate);
    // Names are not compared, since the stored ones were just copied over the card's. Trimming
    // keeps padding from counting as a change.
    const bool isDifferent = !(trimmed(stored.getString(ph::kVersion)) == trimmed(p.getString(ph::kVersion))) ||
                             !(trimmed(stored.getString(ph::kSex)) == trimmed(p.getString(ph::kSex))) ||
                             !(trimmed(stored.getString(ph::kCardProvince)) == trimmed(p.getString(ph::kCardProvince))) ||
                             stored.getLong(ph::kBirthDate) != p.getLong(ph::kBirthDate) ||
                             stored.getLong(ph::kExpiry) != p.getLong(ph::kExpiry);
    // The question appears only when something differs. After a No the table stays unchanged, but
    // the record still takes the card's values into the document.
    if (isDifferent &&
        ask(text(cardtext::kUpdateQuestion), cardtext::kUpdateTitle, Message::kYes | Message::kNo) == Message::kAnswerYes) {
      statusOfNewCard(stored, p);
      String written;
      merge.write(p, written);
      // Set from the result of the write, so agreeing to the update is not enough to make it 1.
      isWritten = merge.writeCode() == vcOk;
    }
  }
  bringToDocument(p);
}

// A target still null after the active document was tried means that a document has to be opened.
// The record is changed on the way, so callers should not rely on its key fields afterwards.
void CardMerge::bringToDocument(Record& p) {
  // The member hides the global function of the same name, hence the leading colons for the
  // fallback.
  FormWindow* active = activeDocument ? activeDocument() : ::activeDocument();
  // Kept apart because the record's own key field is emptied below for documents that carry the
  // patient's key elsewhere.
  const String key = p.getString(pf::kKey);
  FormWindow* target = nullptr;
  if (active) {
    Record shown = active->getRecord();
    const int keyField = carriesKeyIn28(active) ? pf::kKeyInClaim : pf::kKey;
    const int isPatientDoc = isType(active, doc::kPatientInfo) || isType(active, doc::kPatientInsurer);
    // A document showing another patient leaves the target null and stays as it is, and another
    // document is opened for the card. An empty key, as for a new card holder, never counts as
    // already shown.
    if (!shown.isBlank() && (isPatientDoc || carriesKeyIn28(active))) {
      // The patient is shown already: nothing to do.
      if (key.length() && trimmed(shown.getString(keyField)) == trimmed(key)) return;
    } else if (shown.isBlank() && isPatientDoc) {
      const String healthNo = trimmed(shown.getString(ph::kHealthNumber));
      if (healthNo.length() == 0 || healthNo == trimmed(p.getString(ph::kHealthNumber))) {
        active->gotoRecord(p);
        // A known patient needs nothing more here; a new one goes on to the last step, which sets
        // the record again.
        if (isKnownPatient) return;
        target = active;
      }
    } else if (shown.isBlank() && carriesKeyIn28(active)) {
      // In these documents pf::kKey is the key of the document itself. The patient's key therefore
      // moves to the two patient fields and pf::kKey is emptied, or it would be taken for a
      // document's key.
      p.setString(key, ph::kPatientKey);
      p.setString(key, pf::kKeyInClaim);
      p.setString(String(), pf::kKey);
      if (active->pDialog()) active->pDialog()->setRecord(p, 1, 1, 0, 0);
      target = active;
    }
  }
  if (!target) {
    if (opensPatientInfo) {
      // Without the callback no document is opened and the merge ends quietly.
      target = openPatientInfo ? openPatientInfo(p) : nullptr;
    } else {
      p.setString(key, ph::kPatientKey);
      p.setString(key, pf::kKeyInClaim);
      p.setString(String(), pf::kKey);
      target = openClaim ? openClaim(p) : nullptr;
      // Only a patient with a key can be gone to; a new card holder is just set into the dialog by
      // the next step.
      if (target && p.getString(ph::kPatientKey).length()) target->gotoRecord(p);
      if (target && target->pDialog()) target->pDialog()->setRecord(p, 1, 1, 0, 0);
    }
  }
  if (!target || !target->pDialog()) return;
  // The patient-bound document completes its patient part itself.
  Record again = target->getRecord();
  again.setString(String(), ph::kSurname);
  target->pDialog()->setRecord(again, 0, 1, 0, 0);
}
