/*
 * Lists the logged-on doctor's batch and remittance rows and lets the marked ones be read or
 * copied to a drive. setState picks one of three views through the index and node record, and
 * selectedRows feeds the marked rows to the commands. Viewing starts a program per file, while
 * writing queues names and starts writeTimer. From there writeReportDisk, startNextCopy and
 * copyDone hand over to each other, one file at a time, until the queue is empty or an error or a
 * cancel drops it. These steps share the two channels, the queue and the copying flag.
 */
#include "app/ministry/MohBatchWindow.h"

#include <windows.h>

#include <string>

#include "app/claims/ClaimLayout.h"
#include "app/claims/ClaimsListText.h"
#include "app/claims/rules/PlainFileName.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/RecordGrid.h"
#include "app/ministry/FrameDataFolder.h"
#include "app/ministry/RaDiskette.h"
#include "app/ministry/SystemViewer.h"
#include "framework/core/Dictionary.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

namespace mc = col::money;

constexpr int kSideBarPanel = 4;
constexpr int kDriveGroup = 20;
constexpr int kBlockSize = 200;
constexpr long kBlack = 0;
constexpr long kWhite = 0xFFFFFF;
constexpr const char* kBatchKind = "A";
constexpr const char* kReportFolder = "REP\\";
// An empty rectangle far off the screen, where showButtons parks a control instead of destroying
// it.
const Rect kHidden(-10000, -10000, 0, 0);
// The three buttons stand in a row with gaps of 3: 61 + 164 + 3 = 228 for the second, 228 + 163 +
// 3 = 394 for the third.
const Rect kViewRect(61, 4, 164, 23);
const Rect kDetailsRect(228, 4, 163, 23);
const Rect kWriteDiskRect(394, 4, 144, 23);

struct ViewSpec {
  int titleId;
  int index;
};
// Indexed by the View value, so the order must follow that enum. The first and third views share
// an index; the node record from gridNodeRecord tells them apart.
constexpr ViewSpec kViews[] = {{liststext::kBatchesTitle, tag::money::kKind},
                               {liststext::kByDateTitle, tag::money::kDate},
                               {liststext::kByTypeTitle, tag::money::kKind}};

// Casts a pointer to a member of this class to the base form that Field takes. It is valid only
// with a MohBatchWindow object, which is why makeFields passes this beside it.
Window* Object::* member(Window* MohBatchWindow::* m) { return static_cast<Window* Object::*>(m); }

void enable(Window* w, int isOn) {
  if (w) w->enableWindow(isOn);
}

void place(Window* w, Rect r) {
  if (w) w->moveWindow(r);
}

void noSelection(int textId) {
  frame::message(textId, liststext::kNoSelection, Message::kOk, frame::kExclamation, true);
}

// Strips spaces at both ends; a null or all-space text gives an empty string. For "  12 " the
// first non-space is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters are kept.
std::string trimmed(const String& s) {
  std::string text = s.pText() ? s.pText() : "";
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The report file's size; -1 when there is none.
long long fileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
  // The size comes in two 32-bit halves, and the high one is widened before the shift so that its
  // bits survive. A high half of 1 with a low half of 0 gives 4294967296.
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The default for startViewer, which is a replaceable member so that viewReport does not depend on
// how a program is launched.
void startProgram(const String& program, const String& path) {
  kvo::ministry::startSystemViewer(program.pText(), path.pText());
}

// Mode 0 opens the source and mode 1 the target of a copy. The answer is that of device;
// startNextCopy takes 0 as failure and closes the channel itself.
int openFileChannel(Comm& channel, int mode, const String& path) {
  String name(path);
  channel.open(mode, name, kBlockSize, compressNone);
  String none;
  return channel.device(Comm::fileDevice, 0, 'N', 0, 0, 'N', 0, none, none, none, none, 0, 0, none);
}

// The first claim of a remittance run, for its remittance file's name.
Record firstClaimOfRun(const String& runRef) {
  Vue view;
  List links(1);
  links.insert(new Link(claimrec::kClaimKey, Link::linkAutoKey | Link::linkCharacter, col::claim::kClaimkey, 0, 0));
  links.insert(new Link(claimrec::kRaStamp, 0x10000000L | Link::linkCharacter, col::claim::kRaref, 0, 0));
  links.insert(new Link(claimrec::kRaFile, Link::linkCharacter, col::claim::kRafile, 0, 0));
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(DataDocument::tablePath(tbl::kClaim)));
  view.setDataBases(paths);
  // Claims are walked by run reference and the node record holds runRef, so goBeg asks for the
  // first claim of that run. The caller has to test the answer for blank.
  view.body()->indexNumber = tag::claim::kRaref;
  Record node;
  node.setString(runRef, claimrec::kRaStamp);
  view.setNodeRecord(node);
  return view.goBeg();
}

}  // namespace

MohBatchWindow::MohBatchWindow(Record& initial, int isHidden)
    : DataDocument(Rect(0, 0, 548, 331), liststext::kBatchesTitle, kSideBarPanel, viewBatches, initial, isHidden),
      startViewer(startProgram) {
  writeTimer.callBack = CallBack(&MohBatchWindow::writeReportDisk, this, evDefault);
  // The control pointers start as null, so listeners and the drive box can be set up only after
  // this call.
  initDocument(1);
  initDriveBox();
  struct Listener {
    Window* control;
    void (MohBatchWindow::*handler)(Event&);
  } listeners[] = {{viewButton, &MohBatchWindow::viewReports},
                   {detailsButton, &MohBatchWindow::showDetails},
                   {writeDiskButton, &MohBatchWindow::writeDiskClicked}};
  for (const Listener& l : listeners) {
    if (l.control) l.control->insertCallBack(CallBack(l.handler, this, evClicked));
  }
  // Runs last because it needs the grid and the dialog to exist before it can set the title and
  // fill the first view.
  setState(viewBatches);
}

MohBatchWindow::~MohBatchWindow() {
  // The timer goes first so that no tick can start another copy during teardown. The copy is
  // closed before the source it reads from.
  writeTimer.kill();
  diskChannel.copyClose();
  sourceChannel.close();
}

int MohBatchWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// Switches the view; a value outside 0 to 2 changes nothing. sideBarItem must be set before
// gridNodeRecord runs, which reads it to choose the node. Marks from the former view are cleared,
// so commands cannot act on rows chosen there.
void MohBatchWindow::setState(int view) {
  if (view < 0 || view >= viewCount) return;
  sideBarItem = static_cast<std::int16_t>(view);
  if (dialog) dialog->setWindowText(String(kViews[view].titleId, 1).pText());
  gridVue.body()->indexNumber = kViews[view].index;
  Record node;
  int fragment = 0;
  gridNodeRecord(node, fragment);
  if (!gridTable) return;
  gridTable->clearSelectRecords();
  gridTable->doTableMove(Table::kMoveBegin);
  gridTable->updateWindow(nullptr, 1, 1);
}

// The batches view narrows the rows to kind "A" of the doctor with fragment 1; the other two views
// set the doctor alone with fragment 0.
void MohBatchWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = sideBarItem == viewBatches ? 1 : 0;
  if (fragment) node.setString(String(kBatchKind), mc::kKind);
  node.setString(DocumentFrame::get().doctorRecord().getString(logondoctor::kKey), mc::kDoctor);
  gridVue.body()->nodeFragment = fragment;
  gridVue.setNodeRecord(node);
}

void MohBatchWindow::doctorChanged() {
  // Setting the same view again rebuilds the node record with the new doctor's key and clears the
  // marks made for the former one.
  setState(sideBarItem);
  if (dialog) dialog->updateWindow(nullptr, 1, 1);
  initDriveBox();
}

int MohBatchWindow::isDisketteDoctor() {
  return DocumentFrame::get().doctorRecord().getLong(logondoctor::kNoRas) != 0;
}

// The drive box and Write Disk are usable only for a doctor whose kNoRas field is not zero; others
// get an empty, disabled box.
void MohBatchWindow::initDriveBox() {
  const int isDiskette = isDisketteDoctor();
  if (driveEdit) driveEdit->setWindowText(isDiskette ? "A" : "");
  enable(driveEdit, isDiskette);
  enable(writeDiskButton, isDiskette);
}

void MohBatchWindow::paintHeader(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  Point at(8, 9);
  dialog->textColor(isDisketteDoctor() ? kBlack : kWhite);
  dialog->labelOut(at, "Drive");
  dialog->textColor(kBlack);
}

Rect MohBatchWindow::gridInsets() { return Rect(-4, 30, 6, 33); }

long MohBatchWindow::buttonSet() { return static_cast<long>(Dialog::kCancel); }

void MohBatchWindow::makeFields(Array& fields) {
  CallBack none;
  auto add = [&](const Rect& r, const char* caption, ClassType kind, int inGroup, int ownGroup,
                 Window* MohBatchWindow::* m, long style = Field::kindNone, long attrStyle = 0) {
    Attr attr(nullptr, r, String(caption), 0, attrStyle);
    fields.insert(new Field(attr, none, style, 0, kind, inGroup, ownGroup, this, m ? member(m) : nullptr));
  };
  add(Rect(4, 4, 54, 23), "", ctGroup, 0, kDriveGroup, &MohBatchWindow::driveGroup);
  add(Rect(34, 3, 17, 17), "", ctEdit, kDriveGroup, 0, &MohBatchWindow::driveEdit, Field::kindNone, ES_UPPERCASE);
  add(kViewRect, "View . . .", ctPushButton, 0, 0, &MohBatchWindow::viewButton);
  add(kDetailsRect, "Details . . .", ctPushButton, 0, 0, &MohBatchWindow::detailsButton);
  add(kWriteDiskRect, "Write Disk", ctPushButton, 0, 0, &MohBatchWindow::writeDiskButton);
  // The status line starts off the screen and disabled; showButtons brings it in while files are
  // being copied.
  add(kHidden, "Write Disk", ctEdit, 0, 0, &MohBatchWindow::statusEdit,
      static_cast<long>(Field::flagDisabled) | static_cast<long>(Field::kindNone));
  addRecordGrid(fields, this, Rect(4, 30, 536, 260),
                Table::kFramed | Table::kTopTitles | Table::kBottomTitles | Table::kMultiSelect | Table::kWholeRow,
                Field::kindNone);
}

void MohBatchWindow::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kMoney))); }

void MohBatchWindow::makeGridFields(Array& columns) {
  CallBack none;
  const struct {
    const char* caption;
    int field;
    int width;
    long style;
  } spec[] = {{"Date", mc::kDate, 62, Field::kindDate},           {"Description", mc::kDescr, 122, Field::kindTextAlt},
              {"File Name", mc::kFilename, 95, Field::kindTextAlt}, {"U", mc::kUndone, 15, Field::kindTextAlt},
              {"E.D.T.", mc::kEdtstatus, 73, Field::kindTextAlt},   {"Details", mc::kEdtdetail, 121, Field::kindTextAlt}};
  for (const auto& c : spec) {
    Attr column(nullptr, Rect(0, 0, c.width, 19), String(c.caption));
    columns.insert(new Field(column, none, c.style, c.field, ClassType(0), c.field));
  }
}

void MohBatchWindow::makeGridLinks(List& links) {
  constexpr long kChar = Link::linkCharacter;
  links.insert(new Link(mc::kKey, Link::linkAutoKey | kChar, mc::kKey, 0, 0));
  links.insert(new Link(mc::kDoctor, 0x10000000L | kChar, mc::kDoctor, 0, 0));
  links.insert(new Link(mc::kDoctor, 0x08000000L | Link::linkNoColumn | kChar, mc::kDoctor, 0, 0));
  links.insert(new Link(mc::kKind, 0x08000000L | kChar, mc::kKind, 0, 1));
  // kStamp has no grid column but must be linked, since prepareRaDiskette and reportRecords read
  // it from the row. The same goes for kRowtype and kCorrected below.
  for (int c : {mc::kDescr, mc::kFilename, mc::kStamp, mc::kEdtstatus, mc::kEdtdetail, mc::kUndone}) {
    links.insert(new Link(c, kChar, c, 0, 0));
  }
  links.insert(new Link(mc::kDate, Link::linkDate, mc::kDate, 0, 0));
  links.insert(new Link(mc::kRowtype, Link::linkNumeric, mc::kRowtype, 0, 0));
  links.insert(new Link(mc::kCorrected, Link::linkLogical, mc::kCorrected, 0, 0));
}

int MohBatchWindow::isSelected(Record& row) {
  if (!gridTable || row.isBlank()) return 0;
  Dictionary selection = gridTable->getSelectRecords();
  return selection.lookupAssoc(&row) != nullptr;
}

// Walks the whole grid and tests each row against the marks, so the answer comes in grid order,
// whatever order the rows were marked in.
std::vector<Record> MohBatchWindow::selectedRows() {
  std::vector<Record> rows;
  Record row = gridVue.goBeg();
  while (!row.isBlank()) {
    if (isSelected(row)) rows.push_back(row);
    int n = 1;
    row = gridVue.goOffSet(row, n, 0);
    // The step count is passed by reference; a 0 on return ends the walk just as a blank row does.
    if (n == 0) break;
  }
  return rows;
}

String MohBatchWindow::dataDirectory() { return String(kvo::ministry::frameDataFolder().c_str()); }

String MohBatchWindow::exchangeFolderName(Record& doctor) {
  const std::string group = trimmed(doctor.getString(col::doctor::kGroupno));
  if (group != "0000") return String(group.c_str());
  return String(trimmed(doctor.getString(col::doctor::kProvider)).c_str());
}

void MohBatchWindow::viewReports(Event& e) {
  e.handled = 0;
  openReportFiles(0);
}

void MohBatchWindow::writeDiskClicked(Event& e) {
  e.handled = 0;
  const std::string drive = trimmed(driveEdit ? driveEdit->getWindowText() : String());
  if (drive.empty()) return;
  // Clearing bit 0x20 turns a small letter into a capital: 'a' (0x61) becomes 'A' (0x41). A digit
  // such as '1' (0x31) becomes 0x11 and fails the range test below.
  const char letter = static_cast<char>(drive[0] & ~0x20);
  if (drive.size() != 1 || letter < 'A' || letter > 'Z') {
    frame::message(liststext::kBadDrive, liststext::kBadDriveTitle, Message::kOk, frame::kExclamation, true);
    return;
  }
  diskRoot = String((std::string(1, letter) + ":\\").c_str());
  openReportFiles(1);
}

void MohBatchWindow::openReportFiles(int mode) {
  writeMode = mode;
  const std::vector<Record> rows = selectedRows();
  if (rows.empty()) {
    noSelection(liststext::kSelectReports);
    return;
  }
  for (Record row : rows) {
    const String name(trimmed(row.getString(mc::kFilename)).c_str());
    if (mode == 0) {
      viewReport(name);
      continue;
    }
    // The two queues grow and shrink together, so an index means the same row in both.
    pendingNumbers.push_back(row.getLong(mc::kRowtype));
    pendingFiles.push_back(name);
  }
  // Nothing is copied here; the first tick calls writeReportDisk, which opens the first file.
  if (mode == 1) writeTimer.start(1);
}

void MohBatchWindow::viewReport(const String& fileName) {
  if (!isPlainFileName(fileName.pText())) return;
  const std::string path = std::string(dataDirectory().pText()) + kReportFolder + fileName.pText();
  const long long size = fileSize(path);
  if (size < 0) return;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // Set before the viewer starts, so that the program cannot save over the report. The other
  // attributes are kept, and the file stays read-only afterwards.
  SetFileAttributesA(path.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
  // A file of 31999 bytes opens in notepad.exe, one of 32000 in write.exe.
  const char* program = size < kNotepadLimit ? "notepad.exe" : "write.exe";
  if (startViewer) startViewer(String(program), String(path.c_str()));
}

// Swaps the three buttons with the status line, which takes their place while a copy runs. The
// buttons are also disabled, so the keyboard cannot reach them off the screen.
void MohBatchWindow::showButtons(int show) {
  place(viewButton, show ? kViewRect : kHidden);
  place(detailsButton, show ? kDetailsRect : kHidden);
  place(writeDiskButton, show ? kWriteDiskRect : kHidden);
  place(statusEdit, show ? kHidden : Rect(61, 5, 288, 19));
  for (Window* w : {viewButton, detailsButton, writeDiskButton}) enable(w, show);
}

// Runs on each timer tick: closes what the last copy left open, then tries queued files until one
// starts. A file that cannot start is passed over, and the buttons return once the queue is empty.
void MohBatchWindow::writeReportDisk(Event& e) {
  e.handled = 0;
  writeTimer.kill();
  diskChannel.copyClose();
  sourceChannel.close();
  while (!pendingFiles.empty()) {
    if (startNextCopy()) return;
  }
  showButtons(1);
}

int MohBatchWindow::startNextCopy() {
  const String name = pendingFiles.front();
  // The entry leaves the queue before any check, so a file that fails is not tried again and the
  // loop in writeReportDisk comes to an end.
  pendingFiles.erase(pendingFiles.begin());
  pendingNumbers.erase(pendingNumbers.begin());
  showButtons(0);
  if (statusEdit) statusEdit->setWindowText(name.pText());
  if (!isPlainFileName(name.pText())) return 0;
  const String source = dataDirectory() + String(kReportFolder) + name;
  if (!openFileChannel(sourceChannel, 0, source)) {
    sourceChannel.close();
    return 0;
  }
  if (!openFileChannel(diskChannel, 1, diskRoot + name)) {
    diskChannel.close();
    sourceChannel.close();
    return 0;
  }
  CallBack done(&MohBatchWindow::copyDone, this, evCommCopyDone);
  CallBack data(&MohBatchWindow::copyData, this, evCommCopyData);
  CallBack error(&MohBatchWindow::copyError, this, evCommCopyError);
  for (CallBack* cb : {&done, &data, &error}) diskChannel.insertCallBack(*cb);
  if (!diskChannel.copy(&sourceChannel, 1)) {
    diskChannel.close();
    sourceChannel.close();
    return 0;
  }
  // Set only once the copy has been accepted; okClose relies on it to know whether to ask before
  // closing.
  copying = 1;
  return 1;
}

void MohBatchWindow::copyDone(Event& e) {
  e.handled = 0;
  copying = 0;
  // The next file waits for a tick, so the channels are closed and reopened by writeReportDisk and
  // not inside the channel's own callback.
  writeTimer.start(1);
}

void MohBatchWindow::copyData(Event& e) {
  e.handled = 0;
  if (!statusEdit) return;
  statusEdit->setWindowText(diskChannel.input.pText());
  statusEdit->updateWindow(nullptr, 1, 1);
}

void MohBatchWindow::copyError(Event& e) {
  e.handled = 0;
  // The text is taken from the channel before anything is cancelled; the channel's general message
  // serves when the copy left none.
  const String text = diskChannel.copyError.length() ? diskChannel.copyError : diskChannel.getErrorMessage();
  // The channel closes the copy itself once its listeners were told.
  cancelWrite();
  showButtons(1);
  callAttention();
  Record answers;
  Message::make(text.pText(), liststext::kErrorTitle, Message::kOk, frame::kExclamation, 1, answers);
}

// Drops the queue and stops the timer but leaves the channels alone; okClose closes them itself
// after this call. A copy error thus ends the whole write, not just one file.
void MohBatchWindow::cancelWrite() {
  copying = 0;
  writeTimer.kill();
  pendingNumbers.clear();
  pendingFiles.clear();
}

void MohBatchWindow::showDetails(Event& e) {
  e.handled = 0;
  const std::vector<Record> rows = selectedRows();
  if (rows.size() != 1) {
    noSelection(liststext::kSelectSingle);
    return;
  }
  Record row = rows.front();
  showNotePad(dialog, row.getString(mc::kEdtdetail), 300, 200, false);
}

void MohBatchWindow::okClose(Event& e) {
  e.handled = 0;
  if (!copying) return;
  callAttention();
  // Yes keeps the window open and the copy running, by marking the event handled. With another
  // answer the queue is dropped, both channels are closed and the window may close.
  if (frame::message(liststext::kWriteGoesOn, liststext::kWriteGoesOnTitle, Message::kYes | Message::kNo,
                     frame::kQuestion) == Message::kAnswerYes) {
    e.handled = 1;
    return;
  }
  cancelWrite();
  diskChannel.copyClose();
  sourceChannel.close();
}

void MohBatchWindow::prepareRaDiskette() {
  const std::vector<Record> rows = selectedRows();
  // Only the first marked row counts. The empty test must come first, since front may not be
  // called on an empty vector.
  if (rows.empty() || Record(rows.front()).getLong(mc::kRowtype) != kindRemittance) {
    frame::message(liststext::kSelectRaItem, liststext::kPrepareRaTitle, Message::kOk, frame::kExclamation, true);
    return;
  }
  Record row = rows.front();
  Record claim = firstClaimOfRun(row.getString(mc::kStamp));
  if (claim.isBlank()) return;
  const std::string file = trimmed(claim.getString(claimrec::kRaFile));
  Record doctor = DocumentFrame::get().doctorRecord();
  const std::string folder = exchangeFolderName(doctor).pText();
  // Both names come from stored records and become parts of a path, so each must be a plain file
  // name before the folder is put together.
  if (!isPlainFileName(file) || !isPlainFileName(folder)) return;
  const std::string inbox = std::string(dataDirectory().pText()) + "RAS\\DRS\\" + folder + "\\IN\\MOH\\";
  RaDiskette diskette(dataDirectory().pText());
  diskette.writeRaDiskette(String(inbox.c_str()), String(file.c_str()));
}

// Picks the report by the first marked row's type. reportRecords looks at the same row, and the
// two must agree: 31000 goes with a stamp and a correction mark, 31100 with a row key.
int MohBatchWindow::docuNumber() {
  const std::vector<Record> rows = selectedRows();
  if (rows.empty()) return 0;
  switch (Record(rows.front()).getLong(mc::kRowtype)) {
    case kindBatch: return 31000;
    case kindRemittance: return 31100;
    default: return 0;
  }
}

List MohBatchWindow::reportRecords() {
  List values(1);
  const std::vector<Record> rows = selectedRows();
  if (rows.empty()) return values;
  Record row = rows.front();
  switch (row.getLong(mc::kRowtype)) {
    case kindBatch:
      values.insert(new String(row.getString(mc::kStamp)));
      // The second value is inserted even when it is empty, so a batch gives two values in either
      // case.
      values.insert(new String(row.getLong(mc::kCorrected) ? "C" : ""));
      break;
    case kindRemittance: values.insert(new String(row.getString(mc::kKey))); break;
    default: break;
  }
  return values;
}
