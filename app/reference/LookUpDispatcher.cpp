/*
 * Runs one field lookup from key press to written result. The code in the top byte of the focused
 * field's style selects a table entry, the document fills in the request, a list is built and
 * shown modally, and the button that closed it decides whether a row is written back, a window is
 * opened or the field is cleared. The helpers share one Exchange on runLookUp's stack. Its target
 * can change when the document is asked and can vanish while the list is open, so the order of
 * those steps matters.
 */
#include "app/reference/LookUpDispatcher.h"

#include "app/documents/FormWindow.h"
#include "app/documents/FrameHelpers.h"
#include "app/reference/LookUpHost.h"
#include "app/reference/LookUpTable.h"
#include "app/reference/PickListBuilders.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/LookUp.h"

namespace {

// The fields of a doctor-name row and of an insurer row that lookUp moves.
constexpr int kDoctorNameKey = 3;
constexpr int kInsurerCode = 3;
constexpr int kInsurerName = 4;
constexpr int kInsurerKey = 5;
// A new default belongs to the location of the list's node.
constexpr int kDefaultLocationField = 1;

// The lookup as it runs: the form and its document, the field that asked
// and the relation of its table.
struct Exchange {
  // The host and the table entry are held by reference, so an Exchange must not outlive the call
  // that made it.
  LookUpHost& host;
  const LookUpCode& entry;
  Window* form;
  FormWindow* document;
  Window* target;
  int table;
  int relate;
  // The code stays in its style position, the top byte: 0x64 is kept as 0x64000000. With the
  // 32-bit long of Windows, codes from 0x80 up are negative here, so the document has to compare
  // against values shifted the same way.
  long code;
};

// Prefers the document's own dialog and falls back to the active window if that is a dialog
// itself; null means there is no form to move.
Dialog* formDialog(Exchange& x) {
  if (x.document && x.document->pDialog()) return x.document->pDialog();
  return dynamic_cast<Dialog*>(x.form);
}

void tell(Exchange& x, Record& row) {
  if (x.document) x.document->acceptLookUp(x.code, row);
}

void writeText(Exchange& x, Record& row) {
  if (x.target) x.target->setWindowText(row.getString(x.entry.textField).pText());
}

// Reloads related table t into the form's record (after its relate field,
// when one is given, takes the key) and shows its fields again.
void reloadTable(Dialog& form, int t, int relate, const String& key) {
  // The key must be in the record before loadRecord, which uses the record to find the related
  // row. A relate of -1 keeps the key already there; 0 is a real field number.
  Record rec = form.getRecord();
  if (relate >= 0) rec.setString(key, relate);
  rec = form.vue.loadRecord(rec, t, t);
  form.setRecord(rec, 0, 0, 0, 0);
  form.doShowRecord(t);
}

// Table 0 is the form's own table, so the whole form moves to the chosen record; any other table
// only replaces a related row. The document is told of the row at the end in either case, even
// when confirm kept the form where it was.
void genericWrite(Exchange& x, Record& row, int reloadNamed) {
  Dialog* form = formDialog(x);
  if (form && x.table == 0) {
    // The form's own question (save, discard or stay) before it moves: the
    // search text typed in a key field is no record to save unasked.
    if (form->confirm()) {
      int none = 0;
      Record shown = row.isBlank() ? Record() : form->vue.goOffSet(row, none, 0);
      form->setRecord(shown, 1, 1, 0, 0);
    }
  } else if (form) {
    reloadTable(*form, x.table, x.relate, row.getString(0));
    // The document may name a second table that depends on the first. It is reloaded afterwards,
    // from the form's record that now holds the new key; 0 names none.
    const int named = reloadNamed && x.document ? x.document->lookUpRow() : 0;
    if (named) reloadTable(*form, named, -1, String());
  }
  tell(x, row);
}

// Brings an insurer row into the order the other write-backs expect: key from field 5 to 0, name
// from 4 to 1, code from 3 to 2. It has to run before genericWrite, which takes the key from field
// 0.
void rearrangeInsurer(Record& row) {
  const String key = row.getString(kInsurerKey);
  const String code = row.getString(kInsurerCode);
  const String name = row.getString(kInsurerName);
  row.setString(key, 0);
  row.setString(code, 2);
  row.setString(name, 1);
}

void chooseLabTest(Exchange& x, Record& row) {
  if (x.target) {
    const String code = row.getString(1);
    x.target->setWindowSubText(code.pText());
    // The code's length serves as the check state, so a row with an empty code leaves the box
    // unchecked.
    x.target->setCheck(static_cast<int>(code.length()), 0);
  }
  tell(x, row);
}

void writeBack(Exchange& x, Record& row) {
  switch (x.entry.writeBack) {
    case WriteBack::kNone:
      return;
    case WriteBack::kText:
      writeText(x, row);
      return;
    case WriteBack::kTextEmpty: {
      writeText(x, row);
      // The document still learns that a choice was made, but gets a blank row because the text is
      // already in the field.
      Record empty;
      tell(x, empty);
      return;
    }
    case WriteBack::kTextRow:
      writeText(x, row);
      tell(x, row);
      return;
    case WriteBack::kRow:
      tell(x, row);
      return;
    case WriteBack::kGeneric:
      genericWrite(x, row, 0);
      return;
    case WriteBack::kGenericReload:
      genericWrite(x, row, 1);
      return;
    case WriteBack::kInsurerRow:
      rearrangeInsurer(row);
      tell(x, row);
      return;
    case WriteBack::kInsurerGeneric:
      rearrangeInsurer(row);
      genericWrite(x, row, 0);
      return;
    case WriteBack::kBillingDoctor:
      // A refused password ends the lookup before the document or the form has changed.
      if (!x.host.checkDoctorPassword(row.getString(0), 1)) return;
      tell(x, row);
      genericWrite(x, row, 0);
      return;
    case WriteBack::kDoctorName:
      // Both calls below read the key from field 0, so it is moved there first.
      row.setString(row.getString(kDoctorNameKey), 0);
      tell(x, row);
      genericWrite(x, row, 0);
      return;
    case WriteBack::kLabTest:
      chooseLabTest(x, row);
      return;
  }
}

// Asks the document for the node, the number and the target window.
void askDocument(Exchange& x, PickListRequest& request) {
  // The target is asked for only along with the node, so an entry that sets kAskTarget needs
  // kAskNode too.
  if (!(x.entry.before & kAskNode) || !x.document) return;
  Record node;
  x.document->lookUpNode(x.code, node);
  request.node = node.getString(0);
  request.number = static_cast<int>(node.getLong(1));
  if (!(x.entry.before & kAskTarget)) return;
  if (Window* w = x.document->lookUpTarget(x.code)) x.target = w;
}

// The lab test field keeps its code in the window's sub-text, so the search starts from there
// instead of from its caption. Without a target the search text is empty.
String searchText(Exchange& x) {
  if (!x.target) return String();
  String text = x.entry.writeBack == WriteBack::kLabTest ? x.target->getWindowSubText() : x.target->getWindowText();
  text.upper();
  return text;
}

void openAdd(Exchange& x, const PickListRequest& request) {
  if (x.entry.add == LookUpWindow::kNone) return;
  Record initial;
  if (x.entry.add == LookUpWindow::kDefaults) initial.setString(request.node, kDefaultLocationField);
  x.host.open(x.entry.add, initial);
}

}  // namespace

void runLookUp(LookUpHost& host) {
  // The doctor boxes are tested first because they belong to the frame and must work with no
  // document open.
  if (host.isDoctorBox(Qel::pWinFocus)) {
    host.logOn();
    return;
  }
  Window* form = Qel::pMdiActive();
  if (!form) {
    host.logOn();
    return;
  }
  Window* target = nullptr;
  long style = 0;
  int table = 0;
  int relate = 0;
  form->getLookUpInfo(target, style, table, relate);
  // The unsigned cast keeps the sign bit from spreading in the shift: a style of 0x83000000 gives
  // 0x83. A field without a lookup code gives 0, which the table does not hold, and ends in the
  // beep.
  const int code = static_cast<int>((static_cast<unsigned long>(style) >> 24) & 0xFF);
  const LookUpCode* entry = findLookUpCode(code);
  if (!entry) {
    host.errorBeep();
    return;
  }
  if (entry->action == LookUpAction::kNotImplemented) {
    host.notImplemented();
    return;
  }
  if (entry->action == LookUpAction::kCalendar) {
    host.showCalendar();
    return;
  }
  Exchange x{host, *entry, form, host.activeDocument(), target, table, relate,
             static_cast<long>(static_cast<unsigned long>(code) << 24)};
  PickListRequest request;
  request.code = code;
  request.viewButton = entry->view;
  request.labMode = entry->labMode;
  askDocument(x, request);

  PickList list;
  const int built = buildPickList(entry->list, request, host, list);
  Record chosen = list.chosen;
  int answer = LookUp::kAnswerOk;
  // Set up after askDocument, which may have replaced the target, and before the modal list,
  // during which the window may be destroyed.
  WindowGuard targetGuard(x.target);
  // When the builder has already settled on a row, no list is shown and the answer stays OK, so
  // that row is written back at once.
  if (!list.chooseWithoutList) {
    if (!built || !list.pWindow()) return;
    if (entry->writeBack == WriteBack::kLabTest && x.target) x.target->setCheck(0, 0);
    String text = searchText(x);
    List rows(1);
    answer = runModalLookUp(host.owner(), list.pWindow(), chosen, rows, text);
  }
  if (!targetGuard.alive()) x.target = nullptr;
  switch (answer) {
    case LookUp::kAnswerOk:
      writeBack(x, chosen);
      return;
    case LookUp::kAnswerCancel:
      if (entry->writeBack == WriteBack::kLabTest && x.target) {
        x.target->setWindowSubText("");
        x.target->setCheck(0, 1);
      }
      return;
    case LookUp::kAnswerAdd:
      openAdd(x, request);
      return;
    case LookUp::kAnswerView:
      if (entry->view) x.host.open(entry->add, chosen);
      return;
    default:
      return;
  }
}
