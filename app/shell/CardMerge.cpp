#include "app/shell/CardMerge.h"

#include <windows.h>

#include "app/patients/CardText.h"
#include "app/shell/DocumentFind.h"
#include "app/shell/FormWindow.h"
#include "framework/core/Date.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

// Fields of the patient layout the merge reads and writes.
namespace pf {
constexpr int kKey = 0;
constexpr int kKeyAsCarried = 1;
constexpr int kSurname = 2;
constexpr int kFirstName = 3;
constexpr int kBirthDate = 4;
constexpr int kHealthNo = 5;
constexpr int kProvince = 6;
constexpr int kVersion = 7;
constexpr int kSex = 8;
constexpr int kExpiry = 9;
constexpr int kChartNo = 10;
constexpr int kSubChartNo = 11;
constexpr int kPhone = 12;
constexpr int kBusinessPhone = 14;
constexpr int kStatus = 16;
constexpr int kObecResponse = 18;
constexpr int kObecDate = 19;
constexpr int kKeyInClaim = 28;
constexpr int kReferKey = 74;
}  // namespace pf

// Documents that carry the patient key in field 0, and those that carry it
// in field 28.
constexpr int kPatientInfo = 1019;
constexpr int kPatientInsurer = 1022;
constexpr int kKeyIn28[] = {1023, 1027, 1029, 1035, 1038};
constexpr long kChar = Link::linkCharacter;
constexpr long kUniqueGroup0 = 0x80000000L;

String text(int id) { return String(id, 1); }

String str(const std::string& s) { return String(s.c_str()); }

long dayOf(std::int64_t yyyymmdd) {
  Date d;
  if (yyyymmdd <= 0) return d.dayNumber;
  d.setDayMonthYear(static_cast<int>(yyyymmdd % 100), static_cast<int>(yyyymmdd / 100 % 100),
                    static_cast<int>(yyyymmdd / 10000));
  return d.checkRange().dayNumber;
}

int isType(FormWindow* doc, int typeId) { return doc && doc->isA(static_cast<ClassType>(typeId)); }

int carriesKeyIn28(FormWindow* doc) {
  for (int t : kKeyIn28) {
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
  addLink(links, pf::kSurname, kChar, pc::kSurname);
  addLink(links, pf::kFirstName, kChar, pc::kFirstname);
  addLink(links, pf::kBirthDate, Link::linkDate, pc::kBirthdate);
  addLink(links, pf::kHealthNo, kChar | kUniqueGroup0, pc::kHealthno);
  addLink(links, pf::kProvince, kChar, pc::kHcprov);
  addLink(links, pf::kVersion, kChar, pc::kVersion);
  addLink(links, pf::kSex, kChar, pc::kSex);
  addLink(links, pf::kExpiry, Link::linkDate, pc::kExpiry);
  if (isMergeView) {
    addLink(links, pf::kChartNo, kChar, pc::kChartno);
    addLink(links, pf::kSubChartNo, kChar, pc::kSubchartno);
    addLink(links, pf::kPhone, kChar, pc::kPhoneno);
    addLink(links, pf::kBusinessPhone, kChar, pc::kBusno);
    addLink(links, pf::kStatus, kChar, pc::kStatus);
    addLink(links, pf::kObecResponse, kChar, pc::kObecresp);
    addLink(links, pf::kObecDate, Link::linkDate, pc::kObecdate);
    addLink(links, pf::kReferKey, kChar, pc::kReferkey);
  }
  List paths(1);
  paths.insert(new String(table));
  view.setLinks(links);
  view.setDataBases(paths);
  view.body()->indexNumber = tag;
  view.body()->nodeFragment = 0;
  // The health number is looked up through its own tag.
  if (isMergeView) view.body()->uniqueIndexes.assign(1, tag::patient::kHealthno);
}

int ask(const String& line, int titleId, int buttons) {
  Record answers;
  return Message::make(line.pText(), text(titleId).pText(), buttons, Message::kQuestion, 1, answers);
}

void copyCard(const kvo::patients::HealthCard& card, Record& p) {
  p.setString(str(card.healthNumber), pf::kHealthNo);
  p.setLong(dayOf(card.birthDate), pf::kBirthDate);
  p.setLong(dayOf(card.expiry), pf::kExpiry);
  p.setString(str(card.surname), pf::kSurname);
  p.setString(str(card.firstName), pf::kFirstName);
  p.setString(str(card.versionCode), pf::kVersion);
  p.setString(str(card.sex), pf::kSex);
  // Every card read here is an Ontario card.
  p.setString(String("ON"), pf::kProvince);
}

}  // namespace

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
    if (!String::soundEx(patient.getString(pf::kSurname), surname)) return 0;
    if (trimmed(patient.getString(pf::kHealthNo)).length() == 0) {
      MessageBeep(0);
      const String line = text(cardtext::kMergeQuestion) + trimmed(patient.getString(pf::kFirstName)) + String(" ") +
                          trimmed(patient.getString(pf::kSurname));
      const int answer = ask(line, cardtext::kMergeTitle, Message::kYes | Message::kNo | Message::kCancel);
      if (answer == Message::kAnswerCancel) return 0;
      if (answer == Message::kAnswerYes) {
        copyCard(card, patient);
        String key;
        names.write(patient, key);
        return 1;
      }
    }
    int n = 1;
    patient = names.goOffSet(patient, n, 0);
    if (n != 1) break;
  }
  return 0;
}

void CardMerge::mergeCardIntoPatient(const kvo::patients::HealthCard& card) {
  isKnownPatient = 0;
  isWritten = 0;
  Vue merge;
  openPatientView(merge, patientTable, tag::patient::kHealthno, true);
  Record p = patientOfCard(card);
  if (!merge.checkUnique(p, 0) && !noNameSearch) findPatientWithoutHealthNumber(card);
  if (merge.checkUnique(p, 0)) {
    isKnownPatient = 1;
    String key = p.getString(pf::kHealthNo);
    int found = 0;
    Record stored = merge.seek(key, found);
    for (int f : {pf::kKey, pf::kSurname, pf::kFirstName, pf::kChartNo, pf::kSubChartNo, pf::kPhone,
                  pf::kBusinessPhone, pf::kReferKey})
      p.setString(stored.getString(f), f);
    for (int f : {pf::kStatus, pf::kObecResponse}) p.setString(stored.getString(f), f);
    p.setLong(stored.getLong(pf::kObecDate), pf::kObecDate);
    const bool isDifferent = !(trimmed(stored.getString(pf::kVersion)) == trimmed(p.getString(pf::kVersion))) ||
                             !(trimmed(stored.getString(pf::kSex)) == trimmed(p.getString(pf::kSex))) ||
                             !(trimmed(stored.getString(pf::kProvince)) == trimmed(p.getString(pf::kProvince))) ||
                             stored.getLong(pf::kBirthDate) != p.getLong(pf::kBirthDate) ||
                             stored.getLong(pf::kExpiry) != p.getLong(pf::kExpiry);
    if (isDifferent &&
        ask(text(cardtext::kUpdateQuestion), cardtext::kUpdateTitle, Message::kYes | Message::kNo) == Message::kAnswerYes) {
      String written;
      merge.write(p, written);
      isWritten = merge.writeCode() == vcOk;
    }
  }
  bringToDocument(p);
}

void CardMerge::bringToDocument(Record& p) {
  FormWindow* active = activeDocument ? activeDocument() : ::activeDocument();
  const String key = p.getString(pf::kKey);
  FormWindow* target = nullptr;
  if (active) {
    Record shown = active->getRecord();
    const int keyField = carriesKeyIn28(active) ? pf::kKeyInClaim : pf::kKey;
    const int isPatientDoc = isType(active, kPatientInfo) || isType(active, kPatientInsurer);
    if (!shown.isBlank() && (isPatientDoc || carriesKeyIn28(active))) {
      // The patient is shown already: nothing to do.
      if (key.length() && trimmed(shown.getString(keyField)) == trimmed(key)) return;
    } else if (shown.isBlank() && isPatientDoc) {
      const String healthNo = trimmed(shown.getString(pf::kHealthNo));
      if (healthNo.length() == 0 || healthNo == trimmed(p.getString(pf::kHealthNo))) {
        active->gotoRecord(p);
        if (isKnownPatient) return;
        target = active;
      }
    } else if (shown.isBlank() && carriesKeyIn28(active)) {
      p.setString(key, pf::kKeyAsCarried);
      p.setString(key, pf::kKeyInClaim);
      p.setString(String(), pf::kKey);
      if (active->pDialog()) active->pDialog()->setRecord(p, 1, 1, 0, 0);
      target = active;
    }
  }
  if (!target) {
    if (opensPatientInfo) {
      target = openPatientInfo ? openPatientInfo(p) : nullptr;
    } else {
      p.setString(key, pf::kKeyAsCarried);
      p.setString(key, pf::kKeyInClaim);
      p.setString(String(), pf::kKey);
      target = openClaim ? openClaim(p) : nullptr;
      if (target && p.getString(pf::kKeyAsCarried).length()) target->gotoRecord(p);
      if (target && target->pDialog()) target->pDialog()->setRecord(p, 1, 1, 0, 0);
    }
  }
  if (!target || !target->pDialog()) return;
  // The patient-bound document completes its patient part itself.
  Record again = target->getRecord();
  again.setString(String(), pf::kSurname);
  target->pDialog()->setRecord(again, 0, 1, 0, 0);
}
