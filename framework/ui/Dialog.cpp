/*
 * Runs a data-entry dialog, either as an MDI child or as a plain window, with a column of buttons
 * at the right and a row at the bottom. loadButtons turns a set of bits into Field descriptions,
 * and makeFields turns descriptions into windows, placing them in regions and in the Tab order.
 * After that the pWin members and the kButtons table tie everything together: command finds the
 * action, enableButtons sets the states, and showButtons and fitBar adjust the window size. Layout
 * of the bottom row depends on nextButtonX, which loadButtons leaves behind.
 */
#include "framework/ui/Dialog.h"

#include <algorithm>
#include <memory>
#include <set>

#include "framework/core/Date.h"
#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/ui/Field.h"
#include "framework/ui/FormText.h"


namespace {

// Where the "Edited:" panel shows the date and the time stamps, and the
// least space kept after the text before each.
constexpr int kEditedDateX = 40;
constexpr int kEditedTimeX = 90;
constexpr int kEditedGap = 4;
// The "Edited:" panel's width, wide enough for the label, a date and a time
// in the form's bold font, and the same with its margin at the right-hand
// edge; the margin kept after the last button of the column and of the row.
constexpr int kEditedPanelInner = 163;
constexpr int kEditedPanelWidth = kEditedPanelInner + 3;
constexpr int kBarMargin = 6;

// An MDI dialog hangs under the MDI client window, whatever parent the caller named.
Window* makeParent(Attr& attr) { return (attr.exStyle & Dialog::kMdiStyle) ? *Qel::pMdiClient() : attr.pParent; }

// The bar's buttons in the order of their bits, with their commands.
struct DialogButton {
  unsigned long bit;
  int command;
  Window* Dialog::*member;
  void (Dialog::*action)(Event&);
};

// The order matters: loadButtons places buttons in this order and changes from column to row at
// kFirst, so a new column button belongs before that entry.
const DialogButton kButtons[] = {
    {Dialog::kOk, 11106, &Dialog::pWinOk, &Dialog::doOk},
    {Dialog::kCancel, 11107, &Dialog::pWinCancel, &Dialog::doCancel},
    {Dialog::kSave, 11108, &Dialog::pWinSave, &Dialog::doSave},
    {Dialog::kAdd, 11109, &Dialog::pWinAdd, &Dialog::doAdd},
    {Dialog::kDelete, 11110, &Dialog::pWinDelete, &Dialog::doDelete},
    {Dialog::kCopy, 11111, &Dialog::pWinCopy, &Dialog::doCopy},
    {Dialog::kMulti, 11112, &Dialog::pWinMulti, &Dialog::doMulti},
    {Dialog::kIncomplete, 11113, &Dialog::pWinIncomplete, &Dialog::doIncomplete},
    {Dialog::kCorrect, 11114, &Dialog::pWinCorrect, &Dialog::doCorrect},
    {Dialog::kArchive, 11115, &Dialog::pWinArchive, &Dialog::doArchive},
    {Dialog::kSend, 11116, &Dialog::pWinSend, &Dialog::doSend},
    {Dialog::kCpp, 11117, &Dialog::pWinCpp, &Dialog::doCpp},
    {Dialog::kFind, 11119, &Dialog::pWinFind, &Dialog::doFind},
    {Dialog::kFirst, 11001, &Dialog::pWinFirst, &Dialog::doFirst},
    {Dialog::kPrior, 11002, &Dialog::pWinPrior, &Dialog::doPrior},
    {Dialog::kNext, 11003, &Dialog::pWinNext, &Dialog::doNext},
    {Dialog::kLast, 11004, &Dialog::pWinLast, &Dialog::doLast},
};

// A group that takes the focus as a whole is one stop of the Tab order, at
// the place of its first control: forms make their groups ahead of the
// controls they hold, and the order follows the controls.
bool isFocusRegion(Array& from, int region) {
  for (int i = 0; i < from.used(); ++i) {
    auto* f = static_cast<Field*>(from.pObjectAt(i));
    if (f && f->ownRegion == region) return (f->style & Field::flagRegionFocus) != 0;
  }
  return false;
}

bool holdsLaterField(Array& from, int after, int region) {
  // Fields already made are passed over, since only one still to come can trigger the delayed
  // entry into the Tab order.
  for (int i = after + 1; i < from.used(); ++i) {
    auto* f = static_cast<Field*>(from.pObjectAt(i));
    if (f && !f->made && f->parentRegion == region) return true;
  }
  return false;
}

}  // namespace

Dialog::Dialog(Attr& attr, CallBack& callBack) : MdiChild(makeParent(attr)) {
  isMdi = (attr.exStyle & kMdiStyle) ? 1 : 0;
  attr.exStyle &= ~0x30UL;
  rectInitial = attr.rect;
  if (Qel::pBrushBkgdSteel) brushWindow = *Qel::pBrushBkgdSteel;
  // Region 0 is the dialog itself, so a field with parentRegion 0 becomes its direct child.
  regions.insertAt(this, 0);
  if (isMdi) {
    MdiChild::make(attr, callBack);
    return;
  }
  // The default frame applies only when the caller gives no style; it then replaces the extended
  // style as well.
  if (!attr.style) {
    attr.style = 0x80C80000UL;
    attr.exStyle = WS_EX_DLGMODALFRAME;
  }
  View::make(attr, callBack);
}

Dialog::~Dialog() {
  // The closing event goes out first, while the dialog's contents and its owner object still
  // exist. The owner object belongs to the dialog and is deleted after terminate.
  Event e(0, 0, 0);
  doCallBack(evDialogClosing, e);
  terminate();
  delete pOwner;
  pOwner = nullptr;
}

int Dialog::isA(ClassType t) {
  if (t == ctDialog || t == ctNavigator) return 1;
  // Besides being a dialog and a navigator, it answers to the one base type that matches how it
  // was made.
  return (isMdi ? t == ctMdiChild : t == ctView) ? 1 : 0;
}

void Dialog::close() {
  // A plain dialog bypasses the MdiChild version and goes straight to Window, because it is not a
  // child of the MDI client. showWindow and isWindowVisible choose the same way.
  if (isMdi) {
    MdiChild::close();
    return;
  }
  Window::close();
}

void Dialog::showWindow(int show) {
  if (isMdi) {
    MdiChild::showWindow(show);
    return;
  }
  Window::showWindow(show);
}

int Dialog::isWindowVisible() { return isMdi ? MdiChild::isWindowVisible() : Window::isWindowVisible(); }

void Dialog::mdiActivate() {
  if (isMdi) MdiChild::mdiActivate();
}

Window* Dialog::pRegion(int n) { return static_cast<Window*>(regions.pObjectAt(n)); }

Field* Dialog::fieldOf(Window* w) {
  // Answers null for a window that no field in the array made, such as one created by hand.
  if (!w) return nullptr;
  for (int i = 0; i < fields.used(); ++i) {
    auto* f = static_cast<Field*>(fields.pObjectAt(i));
    if (f && f->pWin == w) return f;
  }
  return nullptr;
}

// Every bit of the set from OK down to Last gets one place; OK, or Cancel
// without OK, starts the column and First starts the bottom row.
void Dialog::loadButtons(Array& into, long buttonSet) {
  const unsigned long set = static_cast<unsigned long>(buttonSet);
  // The counter is raised before use, so the first bar region is 17, and the row is 18 when there
  // is a column too. Other groups in the same array have to keep clear of these numbers.
  int regionNumber = 16;
  RegionType kind = rtRight;
  int y = 4, width = 55;
  int lastRegion = 0;
  bool first = true;
  CallBack none;
  BitMap noBitMap;
  for (const DialogButton& b : kButtons) {
    if (b.bit == kFirst) kind = rtBottom;
    if (!(set & b.bit)) continue;
    const bool column = kind == rtRight;
    // Each bar starts with two fields: the region and, inside it, a recess that draws the dividing
    // line. The region comes first because makeFields looks up the parent of a field when it makes
    // it.
    if (b.bit == kOk || (b.bit == kCancel && !(set & kOk)) || b.bit == kFirst) {
      ++regionNumber;
      lastRegion = regionNumber;
      Attr regionAttr(nullptr, Rect(0, 0, 64, 28), String(), 0, WS_CHILD);
      into.insert(new Field(regionAttr, none, 1, 0, ctView, 0, regionNumber, nullptr, nullptr, noBitMap, kind));
      Attr lineAttr(nullptr, column ? Rect(0, 0, 0, 10000) : Rect(0, 0, 10000, 0), String());
      into.insert(new Field(lineAttr, none, 1, 0, ctRecess, regionNumber, 0, nullptr, nullptr, noBitMap, 0));
      nextButtonX = 6;
      y = column ? 4 : 5;
      width = column ? 55 : 65;
    }
    // A button that comes before any region has been started is left out, for example Save in a
    // set without OK, Cancel and First.
    if (!lastRegion) continue;
    Attr buttonAttr(nullptr, Rect(nextButtonX, y, width, 20), String(), b.command, static_cast<long>(b.bit));
    CallBack click(b.action, this, evDefault);
    // With kFirstButtonFocus the first button placed carries the bit that makeFields reads as
    // initial focus.
    const long style = (first && (set & kFirstButtonFocus)) ? 0x20000L : 1L;
    first = false;
    into.insert(new Field(buttonAttr, click, style, 0, ctPushButton, lastRegion, 0, this,
                          static_cast<Window* Object::*>(b.member), noBitMap, 0));
    // Column buttons stand at y 4, 29, 54 and so on, row buttons at x 6, 84, 162 and so on. After
    // four row buttons nextButtonX is 318, the place of a fifth, and later decides whether the
    // "Edited:" panel fits.
    if (column) {
      y += 25;
    } else {
      nextButtonX = static_cast<std::int16_t>(nextButtonX + 78);
    }
  }
  // The panel has no size yet; sizeBottomRegion places it whenever the row is sized.
  if ((set & kEditedPanel) && lastRegion) {
    Attr panelAttr(nullptr, Rect(), String());
    into.insert(new Field(panelAttr, none, 1, 0, ctRecess, lastRegion, 0, this,
                          static_cast<Window* Object::*>(&Dialog::pWinEdited), noBitMap, 0));
  }
}

void Dialog::makeFields(Array& from) {
  // Remembered so that the paint callback at the end is added only by the call that made the
  // panel, and not again by later calls.
  const bool hadEdited = pWinEdited != nullptr;
  bool unordered = false;
  std::set<int> focusRegions;
  const int screenSave = getScreenSaveNumber();
  for (int i = 0; i < from.used(); ++i) {
    auto* f = static_cast<Field*>(from.pObjectAt(i));
    if (!f) continue;
    // A field directly in the dialog ends the effect of a preceding group that kept its controls
    // out of the Tab order.
    if (f->parentRegion == 0) unordered = false;
    // Makes the array reusable: fields made by an earlier call are skipped, so a form can add more
    // and call again. A field whose window could not be created is marked too and not tried again.
    if (f->made) continue;
    // A group waiting for its place enters the Tab order just before its first control is made.
    // erase succeeds once per group, so it enters only once.
    if (f->parentRegion && focusRegions.erase(f->parentRegion)) insertSequence(pRegion(f->parentRegion));
    f->made = 1;
    // A group has to stand before its controls in the array; a control whose region has no window
    // yet falls to the dialog itself.
    Window* parent = pRegion(f->parentRegion);
    f->attr.pParent = parent ? parent : this;
    // The control takes the system's part of the style word for itself;
    // the field keeps the whole word, which the lookup and lock tests read.
    const DWORD fieldStyle = f->attr.style;
    Window* w = Window::make(f->classType, f->attr, f->callBack);
    f->attr.style = fieldStyle;
    f->pWin = w;
    if (!w) continue;
    setKeyDownCallBack(w);
    if (f->ownRegion) {
      // Registered at once, so the fields that follow can find this window as their parent.
      regions.insertAt(w, f->ownRegion);
      unordered = (f->style & 0x10) != 0;
      // With controls still to come the group waits for the first of them; an empty one takes its
      // place in the Tab order now.
      if (unordered && holdsLaterField(from, i, f->ownRegion)) {
        focusRegions.insert(f->ownRegion);
      } else if (unordered) {
        insertSequence(w);
      }
      if (f->regionType == rtBottom) w->insertCallBack(CallBack(&Dialog::sizeBottomRegion, this, evSize));
    } else {
      // Left out of the Tab order are controls of a group that takes the focus as a whole,
      // controls after an unordered group, tables and recesses.
      const bool inFocusRegion = f->parentRegion && isFocusRegion(from, f->parentRegion);
      if (!unordered && !inFocusRegion && f->classType != ctTable && f->classType != ctRecess &&
          f->classType != ctRecessFocusable) {
        insertSequence(w);
      }
      if (f->style & 0xFF000000UL) {
        w->insertCallBack(CallBack(&Dialog::lookUpDoubleClick, this, evLButtonDoubleClick));
        w->insertCallBack(CallBack(&Dialog::lookUpDoubleClick, this, evRButtonDown));
      }
      if (f->style & 0x400000UL) w->insertCallBack(CallBack(&Dialog::lookUpAuto, this, evAutoLookUp));
    }
    if ((f->style & 0x400000UL) || (f->attr.style & 0xFF800000UL)) w->setEditOption(1);
    // Binding comes before the tests below, which compare the new window with pWinOk and
    // pWinCancel.
    f->bindOwner();
    if (w == pWinOk && pWinOk) setpWinInitialDefaultButton(w);
    // Cancel becomes the default button only if there is none yet, whereas OK takes the place
    // regardless.
    if (w == pWinCancel && pWinCancel && !pWinInitialDefaultButton) setpWinInitialDefaultButton(w);
    // If several fields ask for the initial focus, the last one made gets it.
    if (f->style & 0x20000UL) pWinInitialFocus = w;
    if (f->classType == ctTable) pTable = w;
    if (f->style & 0x80000UL) w->enableWindow(0);
    if (f->bitMap.handle()) {
      // A left of 0x8000 asks setBitMap to centre the bitmap instead of using the rectangle.
      Rect unset(0x8000, 0, 0, 0);
      w->setBitMap(f->bitMap, unset);
    }
    // The parts get numbers derived from the dialog's own: with 100 the table gets 101, the right
    // column 102 and the bottom row 103. With 0 none is set.
    if (f->classType == ctTable && screenSave) w->setScreenSaveNumber(screenSave + 1);
    if (f->regionType) {
      if (Qel::pBrushBkgdSteel) w->brushWindow = *Qel::pBrushBkgdSteel;
      w->setRegionType(static_cast<RegionType>(f->regionType), 0);
      if (screenSave && f->regionType == rtBottom) w->setScreenSaveNumber(screenSave + 3);
      if (screenSave && f->regionType == rtRight) w->setScreenSaveNumber(screenSave + 2);
    } else {
      w->showWindow(1);
    }
  }
  if (pWinEdited && !hadEdited && pWinEdited->pParent) {
    pWinEdited->pParent->insertCallBack(CallBack(&Dialog::paintOverLastEdit, this, evPaintOver));
  }
  // The regions are laid out once, after all the windows exist.
  adjRegion();
}

// A window made smaller than its bar grows to hold it: every button of the
// column and of the row shown, and the "Edited:" panel beside the row, in
// sight.
void Dialog::fitBar() {
  int columnBottom = 0;
  int rowRight = 0;
  int rowHeight = 0;
  for (const DialogButton& b : kButtons) {
    Window* w = this->*b.member;
    // Only buttons in a visible bar count, so a hidden column or row asks for no space.
    if (!w || !w->pParent || !w->pParent->isWindowVisible()) continue;
    const Rect r = w->getWindowRect();
    const Rect bar = w->pParent->getWindowRect();
    // The button's position is relative to its bar, so the bar's own top is added. Five column
    // buttons end at 104 + 20, and with the margin need 130; a row 28 high raises that to 158, so
    // a client 120 high grows by 38.
    if (w->pParent->region == rtRight) columnBottom = std::max(columnBottom, bar.y + r.y + r.height + kBarMargin);
    if (w->pParent->region != rtBottom) continue;
    rowRight = std::max(rowRight, r.x + r.width + kBarMargin);
    rowHeight = bar.height;
  }
  // The panel shows only clear of the place of a further button.
  if (rowRight && pWinEdited) rowRight = std::max(rowRight, nextButtonX + kEditedPanelWidth + 1);
  const Rect client = getClientRect();
  const int wider = std::max(0, rowRight - client.width);
  const int higher = std::max(0, columnBottom + rowHeight - client.height);
  if (!wider && !higher) return;
  rectInitial.width = static_cast<std::int16_t>(rectInitial.width + wider);
  rectInitial.height = static_cast<std::int16_t>(rectInitial.height + higher);
  // A maximized child keeps its size, but the growth is already in rectInitial.
  if (isMdi && Qel::isMdiChildMaximized()) return;
  Rect r = getWindowRect();
  r.width = static_cast<std::int16_t>(r.width + wider);
  r.height = static_cast<std::int16_t>(r.height + higher);
  moveWindow(r);
}

void Dialog::showButtons(RegionType which, int show, int relayout) {
  Rect r = getWindowRect();
  const int maximized = isMdi && Qel::isMdiChildMaximized();
  const int visible = isWindowVisible();
  // The children are copied out first, so showing or hiding them can't disturb the walk through
  // the container.
  std::vector<Window*> kids;
  {
    std::unique_ptr<Iter> iter(children.newIter());
    if (iter) {
      iter->pContainer = &children;
      iter->init(1);
      while (Object* o = iter->getpObjectPostIterate(1)) kids.push_back(static_cast<Window*>(o));
    }
  }
  for (Window* w : kids) {
    if (w->region != which) continue;
    const Rect own = w->getWindowRect();
    const bool vertical = which == rtBottom || which == rtTop;
    // A horizontal bar changes the height and a vertical one the width. Hiding a row 28 high takes
    // a window from 300 to 272, while hiding it in a dialog not yet visible changes no size.
    int delta = vertical ? own.height : own.width;
    if (!show) delta = visible ? -delta : 0;
    if (!maximized) (vertical ? r.height : r.width) += delta;
    (vertical ? rectInitial.height : rectInitial.width) += delta;
    w->showWindow(show);
  }
  // A window that isn't maximized is moved to its new size, then enlarged if the shown bar doesn't
  // fit. A maximized one can't change size, so the layout and the evShowButtons event that size()
  // would bring are done here on request.
  if (!maximized) {
    moveWindow(r);
    if (show) fitBar();
  } else if (relayout) {
    adjRegion();
    Event e(0, 0, 0);
    doCallBack(evShowButtons, e);
  }
  enableButtons();
}

void Dialog::size(Event& e) {
  doCallBack(evSize, e);
  // A minimized dialog has no useful client area, so its layout is left alone.
  if (e.handled || isIconic()) return;
  if (region == rtNone) adjRegion();
  doCallBack(evShowButtons, e);
}

void Dialog::sizeBottomRegion(Event& e) {
  e.handled = 0;
  if (!pWinEdited) return;
  int x = getClientRect().width - kEditedPanelWidth;
  // If the panel would reach the place of a further button it is moved far out of sight. With
  // nextButtonX 318 a client 485 wide puts it at 319, while 484 gives 318 and it disappears.
  if (nextButtonX >= x) x = -10000;
  Rect place(x, 5, kEditedPanelInner, 20);
  pWinEdited->moveWindow(place);
}

void Dialog::paintOverLastEdit(Event& e) {
  e.handled = 0;
  if (!pWinEdited || !pWinEdited->pParent) return;
  Window* panelParent = pWinEdited->pParent;
  // The bar paints the panel's contents, so all coordinates are relative to the bar and start from
  // the panel's place in it.
  const Rect at = pWinEdited->getWindowRect();
  Rect inside(at.x + 1, at.y + 1, at.width - 2, at.height - 2);
  panelParent->pen(0xC0C0C0, PS_NULL, 1);
  panelParent->rectangle(inside);
  panelParent->bkgdColor(0xC0C0C0);
  const String edited(FormText::edited, 0);
  Point label(at.x + 4, at.y + 3);
  panelParent->textOut(label, edited.pText());
  // The stamps stand at their usual places unless the texts before them,
  // measured in the panel's font, reach that far.
  const bool ownFont = panelParent->fontWindow.handle() || !Qel::pFontDefault;
  const Font& font = ownFont ? panelParent->fontWindow : *Qel::pFontDefault;
  // A label 30 wide needs 4 + 30 + 4 = 38, so the date stays at 40; one 50 wide pushes it to 58.
  // The time follows the date by the same rule, with 90 as its usual place.
  int x = std::max(at.x + kEditedDateX, label.x + Qel::getTextExtent(edited, font) + kEditedGap);
  if (dateStampIndex >= 0) {
    Date d(record.getLong(dateStampIndex));
    const String text = d.string();
    Point p(x, at.y + 3);
    panelParent->textOut(p, text.pText());
    x = std::max(at.x + kEditedTimeX, x + Qel::getTextExtent(text, font) + kEditedGap);
  } else {
    x = std::max(at.x + kEditedTimeX, x);
  }
  // A negative index means that the record has no such stamp, and nothing is drawn for it.
  if (timeStampIndex >= 0) {
    Time t(record.getLong(timeStampIndex));
    const String text = t.string();
    Point p(x, at.y + 3);
    panelParent->textOut(p, text.pText());
  }
}

void Dialog::repaintEdited() {
  if (pWinEdited) pWinEdited->updateWindow(nullptr, 0, 1);
}

int Dialog::ask(CallBackEvent n) {
  // Puts a yes-or-no question to the callbacks; the answer is no unless one of them sets handled.
  Event e(0, 0, 0);
  doCallBack(n, e);
  return e.handled ? 1 : 0;
}

void Dialog::enableButtons() {
  const int blank = record.isBlank();
  // In a dialog without data fields Prior and Next move through the table, so they stay enabled
  // even on a blank record or at either end.
  const int gridMoves = !hasDataFields && pTable;
  if (pWinFirst) pWinFirst->enableWindow(!atBeg);
  if (pWinPrior) pWinPrior->enableWindow((!blank && !atBeg) || gridMoves);
  if (pWinNext) pWinNext->enableWindow((!blank && !atEnd) || gridMoves);
  if (pWinLast) pWinLast->enableWindow(!atEnd);
  if (pWinDelete) pWinDelete->enableWindow(!blank && isEnabled());
  if (pWinOk || pWinSave) {
    // Asked once for both buttons, and only if at least one exists.
    const int savable = isSavable();
    if (pWinOk) pWinOk->enableWindow(savable);
    if (pWinSave) pWinSave->enableWindow(savable);
  }
  const struct {
    Window* w;
    CallBackEvent question;
  } asked[] = {{pWinCopy, evOkCopy},       {pWinMulti, evOkMulti},     {pWinIncomplete, evOkIncomplete},
               {pWinCorrect, evOkCorrect}, {pWinArchive, evOkArchive}, {pWinSend, evOkSend}};
  for (const auto& a : asked) {
    if (a.w) a.w->enableWindow(ask(a.question));
  }
  refreshButtons();
}

void Dialog::refreshButtons() {
  if (!pWinCpp) return;
  Event e(0, 0, 0);
  // Two questions follow each other: the first decides whether the button is enabled, the second
  // which caption it shows. A nonzero wParam chooses the Add text; otherwise handled chooses
  // between on and off.
  doCallBack(evOkCpp, e);
  const int available = e.handled;
  pWinCpp->enableWindow(available);
  e.handled = 0;
  doCallBack(evRefreshButtons, e);
  String* caption = e.wParam ? Qel::pStringAdd : (e.handled ? Qel::pStringCppOn : Qel::pStringCppOff);
  if (caption) pWinCpp->setWindowText(caption->pText());
}

void Dialog::command(Event& e) {
  e.handled = 0;
  // The evCommand callback comes first and can replace any built-in action by setting handled.
  doCallBack(evCommand, e);
  if (e.handled) return;
  const int id = static_cast<int>(LOWORD(e.wParam));
  for (const DialogButton& b : kButtons) {
    if (b.command != id) continue;
    // Set before the action runs, so that an action can still clear it. The id alone picks the
    // action; whether the dialog has that button plays no part.
    e.handled = 1;
    (this->*b.action)(e);
    return;
  }
  if (id == kCommandTable) {
    e.handled = 1;
    if (pTable) {
      pTable->command(e);
    } else {
      MessageBeep(0);
    }
    return;
  }
  if (id == kCommandPutDefault) {
    e.handled = 1;
    doPutDefault(e);
    return;
  }
  e.handled = 0;
}

void Dialog::updateWindow(Rect* r, int update, int erase) {
  // Each request to repaint the dialog also brings the button states up to date with the record.
  enableButtons();
  MdiChild::updateWindow(r, update, erase);
}

void Dialog::setWindowText(const char* text) {
  // A null text counts as empty, and the title is kept as a copy of its own.
  title = String(text ? text : "");
  MdiChild::setWindowText(title.pText());
}

// Only stores the suffix; the title bar doesn't change here.
void Dialog::setWindowTextSuffix(const char* text) { titleSuffix = String(text ? text : ""); }

// Takes the record's field indexes of the stamps; paintOverLastEdit leaves out a stamp whose index
// is negative.
void Dialog::setDateTimeStampIndexes(int date, int time) {
  dateStampIndex = static_cast<std::int16_t>(date);
  timeStampIndex = static_cast<std::int16_t>(time);
}

void Dialog::setpTable(Window* table) {
  // A table joins the set and null empties it. In both cases pTable is dropped, so the table
  // command and enableButtons see no table until makeFields sets one again.
  pTable = nullptr;
  if (table) {
    tables.insert(table);
  } else {
    tables.clear();
  }
}

void Dialog::setFields(Array& given) { fields = given; }
void Dialog::setVue(Vue& given) { vue = given; }
void Dialog::setRectRegion(Rect& r) { rectRegion = r; }
Rect Dialog::getRectRegion() { return rectRegion; }
void Dialog::setRectInitial(Rect& r) { rectInitial = r; }
Rect Dialog::getRectInitial() { return rectInitial; }
// Ownership passes to the dialog, whose destructor deletes the object; one that is replaced
// remains the caller's concern.
void Dialog::setpOwner(Object* owner) { pOwner = owner; }
Object* Dialog::getpOwner() { return pOwner; }
Record Dialog::getRecord() { return record; }
Record Dialog::getRecordLoaded() { return recordLoaded; }
Window* Dialog::getpWinMdiFocus() { return MdiChild::getpWinMdiFocus(); }
void Dialog::setpWinMdiFocus(Window* w) { MdiChild::setpWinMdiFocus(w); }
int Dialog::doCompareRecord() { return compareRecord(); }
int Dialog::doConfirm() { return confirm(); }
int Dialog::doSaveRecordReport(Record& rec, VueCode code, int failField) {
  return saveRecordReport(rec, code, failField);
}
void Dialog::doShowRecord(int dataBaseId) { showRecord(dataBaseId); }
