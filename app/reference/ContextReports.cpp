/*
 * Finds the reports that belong to a document, lets the user choose when there are several, and
 * queues the choice. contextReports settles the document number and parameters, reads the REPORT
 * rows through reportView, and calls pickReports only if a second row exists. queueContextReports
 * then walks the same view and adds a job for each chosen row. One request id is shared by all
 * jobs of a call.
 */
#include "app/reference/ContextReports.h"

#include <memory>

#include "app/documents/FormWindow.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/ReportQueue.h"
#include "app/reference/LookUpHost.h"
#include "app/reference/LookUpTexts.h"
#include "app/reference/PickListDescription.h"
#include "framework/core/Iter.h"
#include "framework/data/Link.h"
#include "framework/ui/LookUp.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

using namespace picklist;
namespace t = lookuptext;

constexpr int kReportColumnWidth = 221;
// A parameter set whose flag is set carries this mark.
constexpr const char* kSetMark = "C";

// Copies the pointers and not the objects, so the result may be used only while the list still
// holds its elements.
std::vector<Object*> elements(List& list) {
  std::vector<Object*> out;
  std::unique_ptr<Iter> iter(list.newIter());
  if (!iter) return out;
  iter->pContainer = &list;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) out.push_back(o);
  return out;
}

// The REPORT rows of one document number, in the order of REPORT index 1.
Vue reportView(LookUpHost& host, int documentNumber) {
  Vue view;
  List links(1);
  // The field numbers set here are relied on below: 0 is the key that matches chosen rows, 1 the
  // document number and 2 the description, which is also the column shown in the pick list.
  links.insert(new Link(0, static_cast<long>(kChr), col::report::kKey, 0, 0));
  links.insert(new Link(1, static_cast<long>(kChr | kNode0), col::report::kDocu, 0, 0));
  links.insert(new Link(2, static_cast<long>(kChr), col::report::kDescriptio, 0, 0));
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(host.tablePath(tbl::kReport, 0)));
  view.setDataBases(paths);
  view.body()->indexNumber = tag::report::kDocudesc;
  view.body()->nodeFragment = 0;
  Record node;
  String number;
  number + static_cast<long>(documentNumber);
  node.setString(number, 1);
  view.setNodeRecord(node);
  return view;
}

// The first parameter tells: a blank text there means the record has not been saved yet. An empty
// list, or a first element that is not a String, does not count as new. The trim works on a copy
// and leaves the caller's parameter as it was.
int isNewRecord(List& records) {
  std::vector<Object*> all = elements(records);
  if (all.empty()) return 0;
  auto* first = dynamic_cast<String*>(all.front());
  if (!first) return 0;
  String text(*first);
  text.trim();
  return text.length() == 0;
}

// The list of the document's reports; 1 when OK chose at least one.
int pickReports(LookUpHost& host, Vue& reports, List& chosen) {
  PickList list;
  LookUp* window = makeListWindow(LookUp::kNoAdd | LookUp::kMultiSelect, 0);
  if (!window) return 0;
  list.adopt(window);
  list.view = reports;
  window->setVue(list.view);
  makeColumns({{t::kContextReports, 2, kReportColumnWidth, kText}}, list.columns);
  window->makeFields(list.columns);
  window->setWindowText(String(t::kTitleReporting, 1).pText());
  Record row;
  String none;
  const int answer = runModalLookUp(host.owner(), window, row, chosen, none);
  if (answer != LookUp::kAnswerOk || row.isBlank()) return 0;
  // OK without any marked rows still chooses the row the list returned.
  if (elements(chosen).empty()) chosen.insert(new Record(row));
  return 1;
}

}  // namespace

void queueContextReports(LookUpHost& host, Vue& reports, List& chosen, std::int32_t requestId, int arm,
                         List& parameters) {
  ReportQueue& queue = host.reportQueue();
  std::vector<Object*> picked = elements(chosen);
  // The view drives the outer loop, so jobs follow its order and not the order of picking: rows A,
  // B, C with C and A chosen queue A, then C.
  Record row = reports.goBeg();
  while (!row.isBlank()) {
    for (Object* o : picked) {
      auto* c = dynamic_cast<Record*>(o);
      if (!c || !(c->getString(0) == row.getString(0))) continue;
      // The parameters go in after the job is added and before it is armed, so a released job
      // already has them.
      queue.addJob(c->getString(1), c->getString(2), requestId, 0);
      queue.setJobParameters(parameters);
      if (arm) queue.arm();
    }
    // one is passed as the step and comes back as 0 when no further row was reached, so it must be
    // set to 1 again on every round.
    int one = 1;
    row = reports.goOffSet(row, one, 0);
    if (one == 0) break;
  }
}

void contextReports(LookUpHost& host, std::int32_t requestId, int arm, int documentNumber, List& records,
                    const std::vector<String>& parameterTexts, const std::vector<int>& parameterFlags) {
  if (requestId == 0) requestId = host.reportQueue().newRequestId();
  // Declared at this level because parameters may point to it until the last job is queued.
  List documentRecords(1);
  List* parameters = &records;
  if (documentNumber == 0) {
    FormWindow* document = host.activeDocument();
    if (!document || document->docuNumber() == 0) {
      host.openReportQueryWindow();
      return;
    }
    documentNumber = document->docuNumber();
    documentRecords = document->reportRecords();
    parameters = &documentRecords;
  }
  // This also applies when parameter sets are given, although the jobs then carry the sets in
  // place of these parameters.
  if (isNewRecord(*parameters)) {
    frame::message(lookuptext::kNoReportOnNewRecord, lookuptext::kTitleReporting, Message::kOk, frame::kExclamation);
    return;
  }
  Vue reports = reportView(host, documentNumber);
  Record first = reports.goBeg();
  if (first.isBlank()) {
    host.openReportQueryWindow();
    return;
  }
  int one = 1;
  Record second = reports.goOffSet(first, one, 0);
  List chosen(1);
  // A second row means there is a choice to make; a single report is taken without asking.
  if (one == 1 && !second.isBlank()) {
    if (!pickReports(host, reports, chosen)) return;
  } else {
    chosen.insert(new Record(first));
  }
  if (parameterTexts.empty()) {
    queueContextReports(host, reports, chosen, requestId, arm, *parameters);
    return;
  }
  // Sets form the outer loop: two reports and three sets give six jobs, both reports for the first
  // set coming first.
  for (size_t i = 0; i < parameterTexts.size(); ++i) {
    List set(1);
    set.insert(new String(parameterTexts[i]));
    // A set without a matching flag counts as not set, and its second parameter is then an empty
    // string.
    const int flag = i < parameterFlags.size() ? parameterFlags[i] : 0;
    set.insert(new String(flag ? String(kSetMark) : String()));
    queueContextReports(host, reports, chosen, requestId, arm, set);
  }
}
