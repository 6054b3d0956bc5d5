// The two pick lists whose rows are computed first: every billing doctor
// once per provider number, and the insurers the patient's CREDIT row names.
// Their rows live in a buffered view without tables.

#include <vector>

#include "app/reference/LookUpHost.h"
#include "app/reference/LookUpTexts.h"
#include "app/reference/PickListBuilders.h"
#include "app/reference/PickListDescription.h"
#include "framework/data/Link.h"
#include "framework/ui/LookUp.h"
#include "schema/Columns.h"

namespace {

using namespace picklist;
namespace t = lookuptext;

// Doctor-name rows: the doctor key, surname, first name, alias and provider
// number in fields 3-7.
constexpr int kRowDoctorKey = 3;
constexpr int kRowSurname = 4;
constexpr int kRowFirstName = 5;
constexpr int kRowAlias = 6;
constexpr int kRowProvider = 7;
// Insurer rows: the insurer code, name and key in fields 3-5.
constexpr int kRowInsurerCode = 3;
constexpr int kRowInsurerName = 4;
constexpr int kRowInsurerKey = 5;
// The CREDIT fields read: the patient key, the WCB number and the keys of
// insurers 1 to 4.
constexpr int kCreditPatient = 28;
constexpr int kCreditWcb = 29;
constexpr int kCreditInsurers[] = {40, 47, 54, 61};
// The key of the WCB insurer row, offered when the patient has a WCB number.
constexpr const char* kWcbInsurerKey = "1111111111";
// Field 0 of an insurer chosen without a list, so that it is not blank.
constexpr const char* kChosenMark = "2000000000";

// A buffered view that keeps fields 0 and first..last of what is written.
void makeMemoryView(Vue& view, int first, int last) {
  view.body()->isBuffered = 1;
  List links(1);
  links.insert(new Link(0, static_cast<long>(kChr), 0, 0, 0));
  for (int f = first; f <= last; ++f) links.insert(new Link(f, static_cast<long>(kChr), 0, 0, 0));
  view.setLinks(links);
}

Vue tableView(LookUpHost& host, int tableId, const std::vector<LinkSpec>& specs, int order) {
  Vue view;
  List links(1);
  for (const LinkSpec& l : specs) links.insert(new Link(l.field, static_cast<long>(l.flags), l.column, l.table, l.part));
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(host.tablePath(tableId, 0)));
  view.setDataBases(paths);
  view.body()->indexNumber = order;
  return view;
}

// Calls visit with each row of the view from the first; visit answers 0
// to stop.
template <class Visit>
void eachRow(Vue& view, Visit visit) {
  Record row = view.goBeg();
  while (!row.isBlank()) {
    if (!visit(row)) return;
    int one = 1;
    row = view.goOffSet(row, one, 0);
    if (one == 0) return;
  }
}

void addRow(Vue& rows, Record& row) {
  String none;
  rows.write(row, none);
}

// Gives the list its window, view and columns.
int showRows(PickList& list, int title, const std::vector<ColumnSpec>& columns) {
  LookUp* window = makeListWindow(LookUp::kNoAdd, 0);
  if (!window) return 0;
  list.adopt(window);
  window->setVue(list.view);
  makeColumns(columns, list.columns);
  window->makeFields(list.columns);
  window->setWindowText(String(title, 1).pText());
  return 1;
}

}  // namespace

int makeDoctorNameLookUp(LookUpHost& host, PickList& list) {
  Vue doctors = tableView(host, tbl::kDoctor,
                          {{0, col::doctor::kKey, kChr},
                           {1, col::doctor::kSurname, kChr},
                           {2, col::doctor::kFirstname, kChr},
                           {7, col::doctor::kAlias, kChr},
                           {4, col::doctor::kProvider, kChr}},
                          tag::doctor::kName);
  makeMemoryView(list.view, kRowDoctorKey, kRowProvider);
  String lastProvider;
  eachRow(doctors, [&](Record& row) {
    const String provider = row.getString(col::doctor::kProvider);
    if (provider == lastProvider) return 1;
    lastProvider = provider;
    Record out;
    out.setString(row.getString(col::doctor::kKey), kRowDoctorKey);
    out.setString(row.getString(col::doctor::kSurname), kRowSurname);
    out.setString(row.getString(col::doctor::kFirstname), kRowFirstName);
    out.setString(row.getString(col::doctor::kAlias), kRowAlias);
    out.setString(provider, kRowProvider);
    addRow(list.view, out);
    return 1;
  });
  return showRows(list, t::kTitleBillingDoctors,
                  {{t::kSurname, kRowSurname, 110, kSearch | kFirst | kText}, {t::kFirst, kRowFirstName, 92, kText}});
}

Record findInsurerChoice(const String& key, Vue& rows) {
  Record choice;
  eachRow(rows, [&](Record& row) {
    if (!(row.getString(kRowInsurerKey) == key)) return 1;
    choice = row;
    choice.setString(String(kChosenMark), 0);
    return 0;
  });
  return choice;
}

int makePatientInsurerLookUp(LookUpHost& host, const String& patientKey, int number, PickList& list) {
  list.chooseWithoutList = 1;
  list.chosen = Record();
  if (patientKey.length() == 0) return 0;
  Vue credit = tableView(host, tbl::kCredit,
                         {{kCreditPatient, col::credit::kPatkey, kChr},
                          {kCreditWcb, col::credit::kWcbno, kChr},
                          {kCreditInsurers[0], col::credit::kInsurer1, kChr},
                          {kCreditInsurers[1], col::credit::kInsurer2, kChr},
                          {kCreditInsurers[2], col::credit::kInsurer3, kChr},
                          {kCreditInsurers[3], col::credit::kInsurer4, kChr}},
                         tag::credit::kPatkey);
  String key(patientKey);
  int found = 0;
  Record patient = credit.seek(key, found);
  if (!found) return 0;
  String wcb = patient.getString(kCreditWcb);
  wcb.trim();
  // The candidates in the order a choice without a list tries them.
  std::vector<String> candidates;
  for (int f : kCreditInsurers) candidates.push_back(patient.getString(f));
  candidates.push_back(wcb.length() ? String(kWcbInsurerKey) : String());
  bool any = false;
  for (const String& c : candidates) any = any || c.length() != 0;
  if (!any) return 0;

  Vue insurers = tableView(host, tbl::kInsuranc,
                           {{0, col::insuranc::kKey, kChr}, {2, col::insuranc::kCode, kChr}, {1, col::insuranc::kName, kChr}},
                           tag::insuranc::kCode);
  makeMemoryView(list.view, kRowInsurerCode, kRowInsurerKey);
  int counted = 0;
  eachRow(insurers, [&](Record& row) {
    const String insurer = row.getString(col::insuranc::kKey);
    bool named = false;
    for (const String& c : candidates) named = named || (c.length() && c == insurer);
    if (!named) return 1;
    ++counted;
    Record out;
    out.setString(row.getString(col::insuranc::kCode), kRowInsurerCode);
    out.setString(row.getString(col::insuranc::kName), kRowInsurerName);
    out.setString(insurer, kRowInsurerKey);
    addRow(list.view, out);
    return 1;
  });
  list.chooseWithoutList = counted <= 1 || number != 0;
  if (list.chooseWithoutList) {
    for (const String& c : candidates) {
      if (!list.chosen.isBlank()) break;
      if (c.length()) list.chosen = findInsurerChoice(c, list.view);
    }
    return 0;
  }
  return showRows(list, t::kTitleInsurers,
                  {{t::kCode, kRowInsurerCode, 50, kSearch | kFirst | kText}, {t::kName, kRowInsurerName, 200, kText}});
}
