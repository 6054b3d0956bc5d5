/*
 * Builds and runs the modal dialog for a report job's print choices. The constructor creates the
 * window and its controls; begModalLookUp then fills them from the options record, runs the dialog
 * and hands back the answer. The answer travels through the static result and retCode: ok fills
 * them before closing, while cancel just closes and leaves the values set before the run. Being
 * static, they serve one dialog at a time. datesEnabled, set from the job, decides how the date
 * fields are filled, read, painted and picked.
 */
#include "app/documents/PrintOptionsDialog.h"

#include <windows.h>

#include <string>
#include <vector>

#include "app/documents/ReportQueue.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Calendar.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/Edit.h"
#include "framework/ui/EditDate.h"
#include "framework/ui/Field.h"
#include "framework/ui/Group.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Table.h"

namespace {

constexpr int kWidth = 248;
constexpr int kHeight = 244;
constexpr int kCaptionLength = 41;
constexpr int kPrinterLabel = 1002;
constexpr int kDefaultPrinter = 470;
constexpr int kPrinterColumnWidth = 199;
// The printer rows: the name shown and the WIN.INI device text "device,driver,port".
constexpr int kRowName = 3;
constexpr int kRowDevice = 4;
constexpr int kDevicesBuffer = 4096;
constexpr long kLightGrey = RGB(192, 192, 192);
constexpr long kBlack = RGB(0, 0, 0);
constexpr long kWhite = RGB(255, 255, 255);
// Where the date group's labels go, relative to the dialog.
constexpr int kDateGroupX = 4;
constexpr int kDateGroupY = 104;

using Q = ReportQueue;

// Without a key name, GetProfileStringA returns the names of the whole section, each ended by a
// NUL. For "A", NUL, "BC", NUL the loop reads at 0 and 2 and stops at 5.
std::vector<std::string> deviceNames() {
  std::vector<char> buffer(kDevicesBuffer, '\0');
  const DWORD n = GetProfileStringA("devices", nullptr, "", buffer.data(), kDevicesBuffer);
  std::vector<std::string> names;
  for (DWORD i = 0; i < n && buffer[i];) {
    names.emplace_back(&buffer[i]);
    i += static_cast<DWORD>(names.back().size()) + 1;
  }
  return names;
}

// Gives the "driver,port" part of a device, which fillPrinterList puts behind the name.
std::string deviceValue(const std::string& name) {
  char value[256] = {};
  GetProfileStringA("devices", name.c_str(), "", value, sizeof value);
  return value;
}

}  // namespace

Record PrintOptionsDialog::result;
int PrintOptionsDialog::retCode = PrintOptionsDialog::kCancelled;

PrintOptionsDialog::PrintOptionsDialog(Attr& attr, CallBack& callBack) : Navigator(*Qel::pApplic()) {
  // The focus saved here is restored by begModalLookUp after the run, so the two belong together.
  Qel::activeMdiSaveFocus();
  if (Qel::pBrushBkgdSteel) brushWindow = *Qel::pBrushBkgdSteel;
  Window* main = *Qel::pApplic();
  const Rect m = main ? main->getWindowRect() : Rect();
  attr.pParent = main;
  attr.rect = Rect(static_cast<std::int16_t>((m.width - kWidth) / 2), static_cast<std::int16_t>((m.height - kHeight) / 2),
                   kWidth, kHeight);
  attr.style = static_cast<long>(WS_POPUP | WS_CAPTION);
  attr.exStyle = WS_EX_DLGMODALFRAME;
  // The window has to be made before makeControls, which uses it as the parent of the controls.
  View::make(attr, callBack);
  makeControls();
  showWindow(1);
}

PrintOptionsDialog::~PrintOptionsDialog() = default;

int PrintOptionsDialog::isA(ClassType t) { return t == 40 || t == ctLookUp || t == ctNavigator ? 1 : 0; }

// Rectangles are relative to the parent: the edits count from the date group's corner, the list
// and the buttons from the dialog's. The texts beside the edits are not controls; paintOver draws
// them, so moving an edit means moving its label there.
void PrintOptionsDialog::makeControls() {
  CallBack none;
  Attr list(this, Rect(4, 4, 230, 97), String(), 0, static_cast<long>(0xC0000000UL | Table::kWholeRow));
  printerList = new Table(list, none);
  Attr dates(this, Rect(kDateGroupX, kDateGroupY, 230, 47), String());
  dateGroup = new Group(dates, none);
  dateGroup->windowBkgdColor(kLightGrey);
  Attr from(dateGroup, Rect(45, 3, 80, 19), String());
  fromEdit = new EditDate(from, none);
  Attr to(dateGroup, Rect(146, 3, 80, 19), String());
  toEdit = new EditDate(to, none);
  // A left double-click or a right press in either date field opens the calendar for that field.
  for (auto [edit, pick] : {std::pair{fromEdit, &PrintOptionsDialog::pickFromDate},
                            std::pair{toEdit, &PrintOptionsDialog::pickToDate}}) {
    edit->insertCallBack(CallBack(pick, this, evLButtonDoubleClick));
    edit->insertCallBack(CallBack(pick, this, evRButtonDown));
  }
  Attr file(dateGroup, Rect(45, 25, 114, 19), String(), 0, ES_AUTOHSCROLL);
  fileEdit = new Edit(file, none);
  Attr copies(dateGroup, Rect(201, 25, 25, 19), String());
  copiesEdit = new Edit(copies, none);
  Attr optionsAttr(this, Rect(4, 154, 230, 25), String());
  Window* options = new Group(optionsAttr, none);
  Attr preview(options, Rect(5, 4, 70, 19), String("Preview"));
  previewBox = new CheckBox(preview, none);
  Attr beep(options, Rect(80, 4, 46, 19), String("Beep"));
  beepBox = new CheckBox(beep, none);
  Attr setup(options, Rect(142, 4, 85, 19), String("Printer Setup"));
  setupBox = new CheckBox(setup, none);
  Attr okAttr(this, Rect(36, 182, 80, 30), Qel::pStringOk ? *Qel::pStringOk : String(), 0,
              static_cast<long>(0x80000000UL));
  CallBack onOk(&PrintOptionsDialog::ok, this, evClicked);
  Window* okButton = new PushButton(okAttr, onOk);
  Attr cancelAttr(this, Rect(121, 182, 80, 30), Qel::pStringCancel ? *Qel::pStringCancel : String(), 0,
                  static_cast<long>(0x40000000UL));
  CallBack onCancel(&PrintOptionsDialog::cancel, this, evClicked);
  Window* cancelButton = new PushButton(cancelAttr, onCancel);
  // Controls are entered in the sequence in this order, and each gets the key handler; a new
  // control has to be added here as well.
  for (Window* w : {static_cast<Window*>(printerList), static_cast<Window*>(fromEdit), static_cast<Window*>(toEdit),
                    fileEdit, copiesEdit, static_cast<Window*>(previewBox), static_cast<Window*>(beepBox),
                    static_cast<Window*>(setupBox), okButton, cancelButton}) {
    insertSequence(w);
    setKeyDownCallBack(w);
  }
  setpWinInitialDefaultButton(okButton);
}

// Rebuilds the list for the current job. The view and the column array start afresh, so a second
// run does not add to the rows and columns of the first.
void PrintOptionsDialog::fillPrinterList() {
  printers = Vue();
  printers.body()->isBuffered = 1;
  List links(1);
  links.insert(new Link(0, Link::linkCharacter, 0, 0, 0));
  links.insert(new Link(kRowName, Link::linkCharacter, 0, 0, 0));
  links.insert(new Link(kRowDevice, Link::linkCharacter, 0, 0, 0));
  printers.setLinks(links);
  std::vector<std::pair<std::string, std::string>> rows{{String(kDefaultPrinter, 1).pText(), ""}};
  // A printer "Office" with the value "winspool,Ne00:" becomes "Office,winspool,Ne00:".
  for (const std::string& name : deviceNames()) rows.emplace_back(name, name + "," + deviceValue(name));
  Record current;
  String none;
  for (const auto& [name, device] : rows) {
    Record row;
    row.setString(String(name.c_str()), kRowName);
    row.setString(String(device.c_str()), kRowDevice);
    Record& written = printers.write(row, none);
    // The whole device text is compared, so a job's printer is found only while its driver and
    // port are unchanged too.
    if (device == printerDevice.pText()) current = written;
  }
  CallBack noCallBack;
  Attr column(nullptr, Rect(0, 0, kPrinterColumnWidth, 0), String(kPrinterLabel, 1));
  printerColumns = Array(1);
  printerColumns.insert(new Field(column, noCallBack, static_cast<long>(Field::kindTextAlt), kRowName, ClassType(0), 0));
  printerList->setVue(printers);
  printerList->makeFields(printerColumns);
  Rect place(4, 4, 230, 97);
  printerList->moveWindow(place);
  // When no row matches the job's printer, current stays blank and nothing is selected here.
  if (!current.isBlank()) {
    printerList->setRecord(current, 1, 1, 0, 0);
    printerList->insertSelectRecord(current, -1);
  }
  printerList->showWindow(1);
}

int PrintOptionsDialog::begModalLookUp(Record& options, List& rows, String&) { return begModalLookUp(options, rows); }

int PrintOptionsDialog::begModalLookUp(Record& options, List&) {
  // Cancel is the answer until ok says otherwise, so closing the dialog in another way reports
  // kCancelled with a blank record.
  retCode = kCancelled;
  result = Record();
  std::string caption = options.getString(Q::kTitle).pText();
  // The test matters, because resize would pad a shorter title with NUL characters.
  if (caption.size() > kCaptionLength) caption.resize(kCaptionLength);
  setWindowText(caption.c_str());
  datesEnabled = options.getLong(Q::kDatesEnabled) != 0;
  // Disabled dates are put straight in the edits' date members instead of their windows; ok reads
  // them from the same place, so the job's dates come back unchanged.
  if (datesEnabled) {
    fromEdit->setWindowLong(options.getLong(Q::kFromDate));
    toEdit->setWindowLong(options.getLong(Q::kToDate));
  } else {
    fromEdit->date = Date(options.getLong(Q::kFromDate));
    toEdit->date = Date(options.getLong(Q::kToDate));
  }
  fromEdit->enableWindow(datesEnabled);
  toEdit->enableWindow(datesEnabled);
  fileEdit->setWindowText(options.getString(Q::kExportFile).pText());
  copiesEdit->setWindowText(options.getString(Q::kCopies).pText());
  beepBox->setCheck(static_cast<int>(options.getLong(Q::kBeep) != 0), 0);
  // Has to be set before fillPrinterList, which looks for this device among its rows.
  printerDevice = options.getString(Q::kPrinter);
  fillPrinterList();
  result = Record();
  Qel::begModal(this);
  Qel::activeMdiRestoreFocus();
  // The caller's record is replaced after a cancel too, and is then blank; callers must test the
  // return value before using it.
  options = result;
  return retCode;
}

// Collects the controls into a new record. The title and the dates-enabled flag are not carried
// over, so the caller cannot expect them in the answer.
void PrintOptionsDialog::ok(Event&) {
  result = Record();
  result.setLong(datesEnabled ? fromEdit->getWindowLong() : fromEdit->date.dayNumber, Q::kFromDate);
  result.setLong(datesEnabled ? toEdit->getWindowLong() : toEdit->date.dayNumber, Q::kToDate);
  result.setString(fileEdit->getWindowText(), Q::kExportFile);
  result.setString(copiesEdit->getWindowText(), Q::kCopies);
  Record chosen = printerList->getRecord();
  // Without a chosen row the printer field is left unset.
  if (!chosen.isBlank()) result.setString(chosen.getString(kRowDevice), Q::kPrinter);
  result.setLong(previewBox->getCheck() != 0, Q::kPreview);
  result.setLong(beepBox->getCheck() != 0, Q::kBeep);
  result.setLong(setupBox->getCheck() != 0, Q::kPrinterSetup);
  retCode = kConfirmed;
  close();
}

void PrintOptionsDialog::cancel(Event&) { close(); }

void PrintOptionsDialog::command(Event& e) {
  const int id = static_cast<int>(LOWORD(e.wParam));
  // Every command is marked handled, including those that are neither OK nor Cancel.
  e.handled = 1;
  if (id == kCommandOk) ok(e);
  if (id == kCommandCancel) cancel(e);
}

void PrintOptionsDialog::paintOver(Event& e) {
  WindowGuard guard(this);
  Navigator::paintOver(e);
  // The base class's painting may end with the window gone; after that no member may be touched.
  if (!guard.alive()) return;
  // Positions count from the date group's corner: "To" is drawn at 4 + 128 = 132 across and 104 +
  // 6 = 110 down. The labels marked as dated turn white while the dates are disabled.
  const struct {
    int x, y;
    const char* text;
    bool dated;
  } labels[] = {{8, 6, "From", true}, {128, 6, "To", true}, {8, 28, "File", false}, {162, 28, "Copies", false}};
  for (const auto& l : labels) {
    textColor(l.dated && !datesEnabled ? kWhite : kBlack);
    Point at(kDateGroupX + l.x, kDateGroupY + l.y);
    labelOut(at, l.text);
  }
}

void PrintOptionsDialog::pickFromDate(Event&) { pickDate(fromEdit); }
void PrintOptionsDialog::pickToDate(Event&) { pickDate(toEdit); }

// Runs a calendar on top of this dialog, a modal run inside another one, and writes the chosen day
// to the edit.
void PrintOptionsDialog::pickDate(EditDate* edit) {
  if (!datesEnabled) return;
  Attr attr(nullptr, Rect(static_cast<std::int16_t>(0x8000), 0, 0, 0), String());
  CallBack none;
  auto* calendar = new Calendar(attr, none);
  Date shown(edit->getWindowLong());
  // An empty date field opens the calendar on today.
  if (shown.isBlank()) shown.today();
  calendar->setWindowLong(shown.dayNumber);
  Window* main = *Qel::pApplic();
  Rect place = calendar->getWindowRect();
  // Keeps the calendar 10 pixels short of the main window's width: 800 wide with a calendar of 200
  // gives 590.
  if (main) place.x = static_cast<std::int16_t>(main->getWindowRect().width - place.width - 10);
  place.y = 10;
  calendar->moveWindow(place);
  calendar->showWindow(1);
  Record chosen;
  // With another answer than kChosen the field keeps its date.
  if (Calendar::begModal(calendar, chosen) == Calendar::kChosen) edit->setWindowLong(chosen.getLong(0));
  edit->setFocus();
  // The calendar's run ended the one modal slot; the dialog's own run goes on.
  *Qel::pWinModal() = this;
}
