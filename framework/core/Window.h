#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Attr.h"
#include "framework/core/BitMap.h"
#include "framework/core/Brush.h"
#include "framework/core/CallBack.h"
#include "framework/core/Dictionary.h"
#include "framework/core/Event.h"
#include "framework/core/Font.h"
#include "framework/core/Line.h"
#include "framework/core/List.h"
#include "framework/core/Menu.h"
#include "framework/core/Point.h"
#include "framework/core/Record.h"
#include "framework/core/RecordActionType.h"
#include "framework/core/Rect.h"
#include "framework/core/RegionType.h"
#include "framework/core/String.h"
#include "framework/core/VueCode.h"

class Pen;
class Vue;
class Window;

// Tells code that called into a window whether the window was destroyed
// meanwhile (a handler may close its own window). Guards of one window nest
// on the stack; the destructor of the window marks them all.
class KVO_API WindowGuard {
 public:
  explicit WindowGuard(Window* w);
  WindowGuard(const WindowGuard&) = delete;
  WindowGuard& operator=(const WindowGuard&) = delete;
  ~WindowGuard();

  bool alive() const { return pWindow != nullptr; }

 private:
  friend class Window;
  Window* pWindow;
  WindowGuard* pNext = nullptr;
};

// Base of every framework window: bound to a system window (its own, or for
// windowless controls its parent's), it receives the messages of that window
// as Events, raises numbered events to its registered callbacks and leaves
// what none of them handled to the system's default processing.
//
// The window procedure gives every handler one Event shape, whatever the
// system packed into the message:
//   WM_COMMAND       wParam the command or control id, lParam the control's
//                    window handle (0 for menus and accelerators), key the
//                    notification code (1 for accelerators)
//   WM_HSCROLL and WM_VSCROLL
//                    wParam the scroll code, lParam the scroll bar's window
//                    handle (0 for a window's own bars), key the thumb position
//   WM_CTLCOLOR...   every colour message of a control: wParam its device
//                    context, lParam its window handle
//   WM_MDIACTIVATE   wParam 1 when the receiving child is activated, else 0;
//                    lParam the activated child's window handle
//   WM_MENUSELECT    wParam the item id, key the menu flags, lParam the menu
//   WM_ACTIVATE      wParam the activation state, key 1 when minimised
//   EM_SETSEL        wParam the start, lParam the end of the selection
// The system's default processing always gets the message as it came.
class KVO_API Window : public Object {
 public:
  explicit Window(Window* parent = nullptr);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() override;

  // The window of a class number; null for numbers it does not make.
  static Window* make(ClassType type, Attr& attr, CallBack& callBack);
  // The one window procedure of every framework class.
  static LRESULT CALLBACK wndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The Event the handlers see for a system message.
  static Event unpack(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The framework window kept in a system window's extra bytes.
  static Window* pWindowOf(HWND hwnd);

  void createWindow(Attr& attr);
  // Keeps this object in the last bytes of the system window's extra bytes.
  void setThis();
  static void setThis(HWND hwnd, Window* w);

  // Appends a copy; answers the copy (null when it could not be made).
  CallBack* insertCallBack(const CallBack& callBack);
  void defCallBack(CallBack& callBack, CallBackEvent event);
  void removeCallBacks();
  // Takes out the callbacks of the object for the event (every event for
  // evDefault); while a chain runs they are only made inert and the idle
  // purge deletes them later.
  void removeCallBack(Object* object, CallBackEvent event);
  void doCallBack(CallBackEvent n, Event& e);
  // Deletes the inert callbacks (no object).
  void purgeCallBacks();
  void insertChild(Window* child);
  void removeChild(Window* child);
  LRESULT sendMessage(Event& e);

  void eventMisc(Event& e);
  void eventKey(Event& e, int& modifier, int& key);
  // The window a key message that reached this one is for.
  Window* keyReceiver();
  void eventScroll(Event& e);
  Window* pWinPointIn(Event& e);
  void siblingFocus(int forward, int useSequence);
  // The windows the focus moves through from this one.
  virtual std::vector<Window*> focusCandidates(int useSequence);
  void siblingFirst(int useSequence);
  // Brings the system window to the top.
  void activate();
  void siblingLast(int useSequence);

  // Appearance kept on the window.
  void windowBkgdColor(long colour);
  void windowTextColor(long colour);
  void windowBrush(long colour, int style, LONG_PTR hatch);
  void windowBrushBitMap(BitMap& bitmap);
  void addStyle(long style);
  void subStyle(long style);
  void setWindowTextVa(const char* format, ...);
  void setRegionType(RegionType type, int order);
  void regionType(RegionType& type, int& order) const;
  TEXTMETRICA getTextMetrics();
  int isIconic();
  void setCapture();
  void releaseCapture();
  void scrollWindow(Rect& rect, int dx, int dy);

  // Paint-state setters; 0x10000000 stands for the window's own colour.
  void bkgdColor(long colour);
  void bkgdMode(int opaque);
  void brush(long colour, int style, LONG_PTR hatch);
  void brushBitMap(BitMap& bitmap);
  void font(int face, int height, int bold, int italic, int underline, int strikeOut, const char* name);
  void pen(long colour, int style, int width);
  void rop(int code);
  void textColor(long colour);

  // Drawing primitives: each takes a device context, translates through
  // plus and gives the context back.
  void line(Line& l);
  void rectangle(Rect& r);
  void ellipse(Rect& r);
  void textOut(Point& p, const char* text);
  // Text drawn the way the system draws a disabled caption: a highlight one
  // pixel right and down, the shadow colour over it.
  void textOutEtched(Point& p, const char* text);
  // A label painted on its window's own face, so that it reads there: on a
  // transparent background, and etched where its colour is white, the
  // colour of the labels of fields that cannot be edited.
  void labelOut(Point& p, const char* text);
  void textOutVa(Point& p, const char* format, ...);
  void bitMap(Point& p, BitMap& bitmap, unsigned long rasterOperation);
  void bitMap(Rect& r, BitMap& bitmap, unsigned long rasterOperation);
  void setDIBitsToDevice(Point& p, BITMAPINFO& info, void* bits, int usage);
  int getDeviceCaps(int index);

  void sethDC();
  void clearhDC();
  void selectObject();
  void begPaint(Event& e);
  void doPaint(Event& e);
  HBRUSH controlColor(HDC dc);
  void saveScreen();
  void saveScreens();

  // Virtual operations; the defaults are no-ops or empty answers.
  virtual void adjRegion();
  virtual int begModalLookUp(Record& record, List& list, String& text);
  virtual void clearList();
  virtual void clearSelectRecords();
  virtual void close();
  virtual int doCompareRecord();
  virtual int doConfirm();
  virtual int doSaveRecord();
  virtual int doSaveRecordReport(Record& record, VueCode code, int field);
  virtual void doShowRecord(int how);
  virtual void doTableMove(int how);
  virtual void editDateTime();
  virtual void editLimitText(int limit);
  virtual void setEditOption(int option);
  virtual void editOperation(unsigned operation);
  virtual void editSelect(int start, int end);
  virtual void enableWindow(int enable);
  virtual void insertList(const char* text, int index);
  virtual void insertSelectRecord(Record& record, int index);
  virtual void insertSequence(Window* w);
  virtual void loadButtons(Array& buttons, long style);
  virtual void lockFields(int lock);
  virtual void makeFields(Array& fields);
  virtual void mdiActivate();
  virtual void mdiCascade(int restore);
  virtual void mdiClose();
  virtual void mdiCloseAll();
  virtual void mdiIconArrange();
  virtual void mdiNext();
  virtual void mdiTile();
  virtual void mdiTileVert();
  virtual void moveWindow(Rect& r);
  virtual void pasteWindowText(String& text);
  virtual void recordAction(String& key, RecordActionType kind, int tableId);
  virtual void refresh();
  virtual void refreshButtons();
  virtual void removeList(int index);
  virtual void setBitMap(BitMap& bitmap, Rect& r);
  virtual void setCheck(int check, int redraw);
  virtual void setCheckAt(int index, int check);
  virtual void setColorBkgdSelect(long colour);
  virtual void setColorTextSelect(long colour);
  virtual void setConvergeText(String& text);
  virtual void setDateTimeStampIndexes(int date, int time);
  virtual void setDefaultButton(int id);
  virtual void setFields(Array& fields);
  virtual int setFocus();
  virtual void setHScrollPos(int position, Event& e);
  virtual void setHScrollRangeAndPage(int min, int max, int page);
  virtual void setIcon(int id);
  virtual void setRectRegion(Rect& r);
  virtual void setListRedraw(int redraw);
  virtual void setMenu(Menu& menu, int windowMenuPosition);
  virtual void setpOwner(Object* owner);
  virtual void setpTable(Window* table);
  virtual void setRecord(Record& record, int a, int b, int c, int d);
  virtual void setRectInitial(Rect& r);
  virtual void setScreenSaveNumber(int number);
  virtual void setScrollPos(int position, Event& e);
  virtual void setScrollRangeAndPage(int min, int max, int page);
  virtual void setStyle(long style);
  virtual void setVScrollPos(int position, Event& e);
  virtual void setVScrollRangeAndPage(int min, int max, int page);
  virtual void setVue(Vue& vue);
  virtual void setWindowIndicia(int indicia);
  virtual void setWindowLong(long value);
  virtual void setWindowSubText(const char* text);
  virtual void setWindowText(const char* text);
  virtual void setWindowTextSuffix(const char* text);
  virtual void showButtons(RegionType region, int show, int size);
  virtual void showWindow(int show);
  virtual void updateWindow(Rect* r, int update, int erase);
  virtual void windowFont(int face, int height, int bold, int italic, int underline, int strikeOut,
                          const char* name);
  virtual void writeNonDataBaseField(String& text, int field);

  // Event handlers: each raises its event (table in CallBackEvent).
  virtual void activate(Event& e);
  virtual void character(Event& e);
  virtual void clicked(Event& e);
  virtual void close(Event& e);
  virtual void command(Event& e);
  virtual void control(Event& e);
  virtual void defaultHandler(Event& e);
  virtual void doHelp(Event& e);
  virtual void doubleClicked(Event& e);
  virtual void editChange(Event& e);
  virtual void hScroll(Event& e);
  virtual void idle(Event& e);
  virtual void initialSetFocus(Event& e);
  virtual void keyDown(Event& e);
  virtual void keyUp(Event& e);
  virtual void killFocus(Event& e);
  virtual void lButtonDoubleClick(Event& e);
  virtual void lButtonDown(Event& e);
  virtual void lButtonUp(Event& e);
  virtual void listDoubleClick(Event& e);
  virtual void listSelect(Event& e);
  virtual void mciNotify(Event& e);
  virtual void mdiActivate(Event& e);
  virtual void mdiAllClosed(Event& e);
  virtual void mouseDrag(Event& e);
  virtual void mouseDragExit(Event& e);
  virtual void mouseMove(Event& e);
  virtual void move(Event& e);
  virtual void paint(Event& e);
  virtual void paintOver(Event& e);
  virtual void rButtonDown(Event& e);
  virtual void scroll(Event& e);
  virtual void selectMenu(Event& e);
  virtual void setFocus(Event& e);
  virtual void size(Event& e);
  virtual void tableDoubleClick(Event& e);
  virtual void vScroll(Event& e);

  virtual int getCheck();
  virtual int getCheckAt();
  virtual Rect getClientRect();
  virtual String tablePath(int tableId, int fromActiveDocument);
  virtual int getHScrollPos();
  virtual Rect getRectRegion();
  virtual int getListCnt();
  virtual int getListIdx();
  virtual String getListString();
  virtual String waveDirectory();
  virtual void getLookUpInfo(Window*& w, long& option, int& a, int& b);
  virtual Menu getMenu();
  virtual String nextNumber(int counter, int useDataSource, int startIfBlank);
  virtual Object* getpOwner();
  virtual Record getRecord();
  virtual Record getRecordLoaded();
  virtual Dictionary getSelectRecords();
  virtual int getScrollPos();
  virtual long getStyle();
  virtual int getTableMaxWidth();
  virtual int getVScrollPos();
  virtual long getWindowLong();
  virtual Rect getWindowRect();
  virtual String getWindowSubText();
  virtual String getWindowText();
  virtual String getSelectText();
  virtual int isIBeam(Event& e);
  virtual int isBlank();
  virtual int isWindowEnabled();
  virtual int isWindowVisible();
  virtual Rect getRectInitial();
  virtual int okAcceptFocus();
  virtual int okClose();
  virtual int okSetFocus();
  virtual Window* getpWinMdiFocus();
  virtual int getScreenSaveNumber();
  virtual HDC* hDC();
  virtual void setpWinMdiFocus(Window* w);
  virtual COLORREF* bkgdColor();
  virtual std::int16_t* bkgdMode();
  virtual void eventWndProc(Event& e);
  virtual Rect getClipRect();
  virtual int getHScrollPage();
  virtual Window* getpWinLastFocus();
  virtual int getScrollPage();
  virtual int getVScrollPage();
  virtual std::int16_t* inPaint();
  virtual std::int16_t* initPaint();
  virtual PAINTSTRUCT* paintStruct();
  virtual BitMap* pBitMapScreenSave();
  virtual Brush** pBrush();
  virtual Font** pFont();
  virtual Line plus(Line l);
  virtual Point plus(Point p);
  virtual Rect plus(Rect r);
  virtual Pen* pPen();
  virtual std::int16_t* rop();
  virtual void setInitPaint();
  virtual void setpWinLastFocus(Window* w);
  virtual COLORREF* textColor();

  HWND hwnd() const { return hWnd; }
  Window* pParentWindow() const { return pParent; }
  List& childList() { return children; }
  List& callBackList() { return callbacks; }

  List callbacks{1};
  List children{1};
  std::int16_t helpId = 0;
  HWND hWnd = nullptr;
  std::int16_t indicia = 0;
  Window* pParent = nullptr;
  std::int16_t region = rtNone;
  std::int16_t regionOrder = 0;
  // Set by the windowless controls, whose handle is their parent's: their
  // destruction leaves the system window alone.
  std::int16_t windowless = 0;
  COLORREF colorBkgd;
  COLORREF colorText;
  Brush brushWindow;
  Font fontWindow;

  // The system colour marker of every colour setter.
  static constexpr long kSystemColor = 0x10000000;
  // Modifier and key of the last key message, kept for the following WM_CHAR.
  static int lastModifier;
  static int lastKey;

 protected:
  // Gives this window the system and framework focus and makes it its
  // parent's last focused child; 0 when a handler destroyed it meanwhile.
  int takeFocus();

 private:
  friend class WindowGuard;
  WindowGuard* pGuards = nullptr;
};
