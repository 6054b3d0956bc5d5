/*
 * Maintains the rows that describe reports, and helps to bring in the template file a row names.
 * makeLinks ties table columns to record fields of the same number, and makeFields places the
 * controls for them. validateRecord checks the template name and derives the report type;
 * writeRecord then offers to copy a template that the report folder lacks and has the frame reload
 * its setup. The labels are painted separately by paintHeader, so its positions have to follow
 * those in makeFields.
 */
#include "app/admin/ReportDefinitionWindow.h"

#include <windows.h>

#include <string>

#include "app/admin/ReportText.h"
#include "app/admin/formats/ReportTemplateFiles.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FrameMessage.h"
#include "app/ministry/FrameDataFolder.h"
#include "app/reference/CodeTableForm.h"
#include "framework/core/VueCode.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

using namespace codeform;
namespace rc = col::report;
namespace t = text::reports;

namespace {

constexpr int kSideBarPanel = 3;
constexpr int kSideBarItem = 13;
constexpr unsigned kReportsLookUp = 0x44;
constexpr const char* kGeneralReports = "10000";
constexpr const char* kTemplateExtension = ".RPT";

String textOf(int id) { return String(id, 1); }

String trimmed(String s) {
  s.trim();
  return s;
}

// Beeps and shows a message under the title of the copy dialogue, for the outcomes of
// copyReportFromDisk.
void tell(int textId, int icon) {
  MessageBeep(0);
  frame::message(textId, t::kCopyTitle, Message::kOk, icon);
}

}  // namespace

ReportDefinitionWindow::ReportDefinitionWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 334, 177), t::kReportTitle, kSideBarPanel, kSideBarItem, initial, hidden) {
  // Runs in this constructor's body because virtual calls reach this class's overrides only from
  // here on.
  initDocument(1);
}

// Opens a further window of the same type with a blank record, leaving the present one as it is.
void ReportDefinitionWindow::add(Event& e) {
  Record blank;
  DocumentFrame::get().openDocument(kTypeId, blank);
  e.handled = 1;
}

void ReportDefinitionWindow::initRecord(Event&) {
  Record rec = dialog->getRecord();
  // A new definition starts with this document number, which the user can change in the "Docu #"
  // field.
  rec.setString(String(kGeneralReports), rc::kDocu);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

// The template name becomes a file name of the report folder: only a bare
// DOS name is taken.
void ReportDefinitionWindow::validateRecord(Event& e) {
  Record rec = dialog->getRecord();
  const String name = trimmed(rec.getString(rc::kTemplate));
  // An empty name passes this test; the template column is linked as kRequired in makeLinks.
  if (name.length() > 0 && !rpt::isTemplateName(name.pText())) {
    frame::message(t::kBadTemplateName, t::kReportTitle, Message::kOk, frame::kStop, true);
    // Puts the user back at the template field. Marking the event as handled, with this result,
    // ends the validation before the type is set.
    e.result = dialog->saveRecordReport(rec, vcFocusOnly, rc::kTemplate);
    e.handled = 1;
    return;
  }
  // The type has no control of its own: it follows from the Query box, so it is set at each
  // validation and put back into the dialog's record.
  rec.setString(textOf(rec.getLong(rc::kQuery) ? t::kTypeQuery : t::kTypeReport), rc::kType);
  dialog->setRecord(rec, 0, 0, 0, 0);
  e.handled = 0;
}

void ReportDefinitionWindow::writeRecord(Event& e) {
  // Whatever comes of the copy, even a refusal by the user, the setup is reloaded.
  copyReportFromDisk();
  DocumentFrame::get().reloadSetup();
  e.handled = 1;
}

void ReportDefinitionWindow::copyReportFromDisk() {
  // The folder is joined as it stands, so frameDataFolder has to end with a separator.
  const std::string folder = kvo::ministry::frameDataFolder() + "RPT\\";
  const String name = trimmed(dialog->getRecord().getString(rc::kTemplate));
  // The name is tested again because it becomes part of a path, this time without letting an empty
  // one by.
  if (!rpt::isTemplateName(name.pText())) return;
  const std::string file = std::string(name.pText()) + kTemplateExtension;
  // A template already in the folder ends the method without a question, so it is not overwritten
  // from here. For the name LEDGER, the file looked for is LEDGER.RPT.
  if (GetFileAttributesA((folder + file).c_str()) != INVALID_FILE_ATTRIBUTES) return;
  MessageBeep(0);
  if (frame::message(t::kCopyQuestion, t::kCopyTitle, Message::kYes | Message::kNo, frame::kQuestion) !=
      Message::kAnswerYes) {
    return;
  }
  Record answers;
  const String title = textOf(t::kCopyTitle);
  const String prompt = textOf(t::kEnterSourcePath);
  const String preset = textOf(t::kDiskettePath);
  const int answer = Message::make(preset.pText(), "", prompt.pText(), title.pText(),
                                   Message::kOk | Message::kCancel | Message::kAnswer | Message::kSecondAnswer,
                                   frame::kQuestion, 1, answers);
  if (answer != Message::kAnswerOk) return;
  // The typed path is put directly in front of the file name and needs its trailing separator:
  // "A:\" gives "A:\LEDGER.RPT".
  const std::string source = std::string(answers.getString(0).pText()) + file;
  const rpt::CopyOutcome outcome = rpt::copyTemplate(source, folder + file);
  // There is no default branch, so a new rpt::CopyResult value needs its own case here, or the
  // user is told nothing.
  switch (outcome.result) {
    case rpt::CopyResult::kCopied:
      tell(t::kCopied, frame::kInformation);
      return;
    case rpt::CopyResult::kSourceMissing:
      tell(t::kSourceNotFound, frame::kStop);
      return;
    case rpt::CopyResult::kCannotCreate:
      tell(t::kCannotWrite, frame::kStop);
      return;
    case rpt::CopyResult::kReadFailed:
      tell(t::kCannotRead, frame::kStop);
      return;
  }
}

void ReportDefinitionWindow::paintHeader(Event& e) {
  // Positions are window coordinates, 6 below the top of the frame behind them: the frame at 60
  // has its label at 66. Moving a frame in makeFields means moving its label here by the same
  // amount.
  paintLabels(dialog, e,
              {{"Description", 8, 10},
               {"Report", 8, 38},
               {"Docu #", 146, 38},
               {"Override", 8, 66},
               {"Help1", 8, 94},
               {"Help2", 8, 122}});
}

long ReportDefinitionWindow::buttonSet() { return kButtons; }

void ReportDefinitionWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kReport))); }

// Rows are taken in the order of this index, by document number and description as its tag is
// named.
void ReportDefinitionWindow::indexNumber(int& index) { index = tag::report::kDocudesc; }

void ReportDefinitionWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = rc::kStampdate;
  timeField = rc::kStamptime;
}

// Each frame gets a number, and the controls that follow name it as their parent and are placed
// relative to it. The "Docu #" box at 183 in a frame at 4 therefore starts at 187 in the window,
// to the right of its label at 146.
void ReportDefinitionWindow::makeFields(Array& fields) {
  group(fields, 20, 4, 4, 232, 25);
  edit(fields, 20, rc::kDescriptio, 60, 3, 168, 19, kScroll, lookUp(kReportsLookUp) | kFocus);
  group(fields, 21, 4, 32, 232, 25);
  edit(fields, 21, rc::kTemplate, 60, 3, 80, 19, kUpper);
  edit(fields, 21, rc::kDocu, 183, 3, 45, 19, 0);
  group(fields, 22, 4, 60, 110, 25);
  edit(fields, 22, rc::kOverride, 60, 3, 46, 19, 0);
  group(fields, 23, 117, 60, 119, 25);
  check(fields, 23, rc::kQuery, 6, 4, 50, 17, "Query");
  check(fields, 23, rc::kBeep, 68, 4, 50, 17, "Beep");
  // The help lines hold some forty-five characters in the field font.
  group(fields, 24, 4, 88, 320, 25);
  edit(fields, 24, rc::kHelp1, 60, 3, 256, 19, kScroll);
  group(fields, 25, 4, 116, 320, 25);
  edit(fields, 25, rc::kHelp2, 60, 3, 256, 19, kScroll);
  group(fields, 26, 239, 4, 85, 25);
  check(fields, 26, rc::kNoprompt, 6, 4, 70, 17, "No Prompt");
  group(fields, 27, 239, 32, 85, 25);
  check(fields, 27, rc::kNeeddoctor, 6, 4, 70, 17, "Doctor");
  group(fields, 28, 239, 60, 85, 25);
  check(fields, 28, rc::kNeedpatien, 6, 4, 70, 17, "Patient");
}

// Field and column numbers are the same throughout, so the other methods can use the rc constants
// directly on the dialog's record. The type and the two stamp columns are linked although they
// have no control, because validateRecord fills the one and dateTimeStampIndexes names the others.
void ReportDefinitionWindow::makeLinks(List& links) {
  link(links, rc::kKey, kKeyLink, rc::kKey);
  link(links, rc::kDocu, kRequired, rc::kDocu);
  link(links, rc::kType, kChar, rc::kType);
  link(links, rc::kDescriptio, kRequired, rc::kDescriptio);
  link(links, rc::kTemplate, kRequired, rc::kTemplate);
  link(links, rc::kNeeddoctor, kLogical, rc::kNeeddoctor);
  link(links, rc::kNoprompt, kLogical, rc::kNoprompt);
  link(links, rc::kStampdate, kDate, rc::kStampdate);
  link(links, rc::kStamptime, kNumeric, rc::kStamptime);
  link(links, rc::kNeedpatien, kLogical, rc::kNeedpatien);
  link(links, rc::kHelp1, kChar, rc::kHelp1);
  link(links, rc::kHelp2, kChar, rc::kHelp2);
  link(links, rc::kOverride, kChar, rc::kOverride);
  link(links, rc::kQuery, kLogical, rc::kQuery);
  link(links, rc::kBeep, kLogical, rc::kBeep);
}
