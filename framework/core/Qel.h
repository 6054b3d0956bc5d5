#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/core/Api.h"
#include "framework/core/QelData.h"

class String;
class BitMap;
class List;
class Hash;
class Event;
struct find_t;

// The framework's kernel: process-wide switches, paths and shared graphic
// resources, the per-application block, the message loop with its idle
// step, the one modal window, the focus bookkeeping and the lookup from a
// system window to its framework window. Static members only.
class KVO_API Qel {
 public:
  // Module of the framework library, set when the library is loaded.
  static HINSTANCE hInstanceDll;
  static QelData* pQelData;
  static int taskCount;
  static int nCmdShow;

  // Size class of the object allocator: rounds size up to its class and
  // answers the head of that class's free list.
  static void** freeList(unsigned& size);
  static int freeListIndex(unsigned& size);

  static Window** pApplic();
  static Window** pMdiClient();
  static Window** pWinModal();
  static Array* arrayScreenSave();
  static COLORREF* bkgdColor();
  static std::int16_t* bkgdMode();
  static HDC* hDC();
  static std::int16_t* inPaint();
  static std::int16_t* initPaint();
  static PAINTSTRUCT* paintStruct();
  static Brush** pBrush();
  static Font** pFont();
  static std::int16_t* rop();
  static COLORREF* textColor();

  static int argc();
  static char** argv();
  static HINSTANCE hInstance();
  static Pen* pPen();

  // Keeps the block's address in the application window's extra bytes.
  static void setpQelData(HWND hwnd);
  static void restorepQelData();

  // Module whose string table and bitmaps are the framework's; falls back to
  // the running program when the library entry has not run (static builds).
  static HINSTANCE moduleDll();

  // Start of an application: the block, the paint-state objects and, for the
  // first application, the shared resources.
  static void setParams(HINSTANCE instance, int showCommand, int argc, char** argv);
  static void show();
  // With onIdle set removes the next message when there is one and answers
  // whether there was; otherwise waits for one and answers 1.
  static int peekMessage(MSG* message);
  // 0 for WM_QUIT, else 1.
  static int translateandDispatch(MSG& message);
  // One idle step: the application window's idle handler decides onIdle.
  static void idle();
  // Pumps while messages come; returns at WM_QUIT (answering 0) or after one
  // idle step with an empty queue (answering 1).
  static int dispatch();
  static void close();
  // Waits the given time by the framework clock: a fixed clock (tests) is
  // moved on at once, the system clock is waited on without spinning.
  static void delay(long milliseconds);

  // The one modal slot: begModal pumps until the slot is empty again or
  // WM_QUIT arrives (the quit is posted again for the outer loop).
  static void begModal(Window* w);
  static void endModal();
  // A window going: the running modal loop ends (any framework window's
  // end does), and a loop waiting under it for this window ends with it.
  static void endModalOf(Window* w);
  static int isModal(Window* w, Event& e);
  // Called with each window that begModal is about to pump for; tests use
  // it to answer modal windows.
  using ModalHook = void (*)(Window* modal, void* context);
  static ModalHook modalHook;
  static void* modalHookContext;

  static int okKillFocus();
  static void activeMdiSaveFocus();
  static void activeMdiRestoreFocus();
  static Window* pActiveWindow();
  static Window* pMdiActive();
  static int isMdiChildMaximized();

  // The framework window of a system window; null for windows of other
  // classes and while the application closes.
  static Window* pWin(HWND hwnd);
  // Forgets the cached lookup (window created or destroyed).
  static void clearWinCache();
  // The default procedure of the handle's class.
  static WNDPROC baseWndProc(HWND hwnd);

  static void loadAccelerators(int id);
  static void setHourGlass(int on);
  static void setCursor(int iBeam);
  static int getTextExtent(const String& text, const Font& font);
  static int registerFitsMessage(const String& name, int number);
  // 1 when number was registered through registerFitsMessage.
  static int isFitsMessage(unsigned number);
  static void resourceLoad();
  static void resourceDelete();
  // Closes every open table; installed by the data layer.
  static void (*closeTables)();

  // Switches and state flags (see the kernel's documentation of each).
  static std::int16_t onIdle, onCallBack, inClose, onModal, wasMaximized, applicRegistered, mdiRegistered;
  static WNDPROC baseWndProcTmp;
  static HCURSOR hCursor;
  static Window* pWinFocus;
  static Window* pWinFocusPrior;
  static Window* pWinFocusMdiSave;
  static Window* pWinCurrent;
  static Window* pWinPointIn;
  static Hash* pTimers;
  static List* pFitsCallBacks;
  static UINT asyncReadCallBack;
  static UINT rasDialEvent;
  static std::int16_t doFlush, doRecordAction, doScreenSave, doUnLink, isOdometer;
  static int cbVersion;
  static std::int16_t cbOpenFailure, isOdbc, isLoggingDataBase, isLoggingDataBaseAll, logDataBase, noLogFix,
      memoCompress, memoSignatureError, memoSignatureFix, memoSignatureInited, isWin95Edit, eraseBack, update, isAL,
      wordExport;
  static int rasSpeed;
  static std::int16_t smallFont, throwCpp;
  static std::int16_t isNT, isNT4, isWin95, dupChart, editDoctor, enableDaemon, forceRasAll, noAutoReStatus,
      noCheckDiskSpace, noClaimFix, noIndexAll, noIndexProcess, noPatientSoundEx, onReapplyPayments, onSchedSync,
      patCodeChecked, patientInfo, preOpen, loaderFailure;

  static String *pStringData, *pStringDataPath, *pStringDataSource, *pStringDataFileType, *pServerId, *pProcessId,
      *pSiteNo, *pStringAutoLookUp;
  static String *pStringAccept, *pStringOk, *pStringCancel, *pStringSave, *pStringDelete, *pStringCopy,
      *pStringMulti, *pStringIncomplete, *pStringCorrect, *pStringArchive, *pStringSend, *pStringCppOn,
      *pStringCppOff, *pStringFind, *pStringFirst, *pStringPrior, *pStringNext, *pStringLast, *pStringYes,
      *pStringNo, *pStringRetry, *pStringClear, *pStringAdd, *pStringToday, *pStringView;

  static BitMap *pBitMapOk, *pBitMapOkBig, *pBitMapCancel, *pBitMapCancelBig, *pBitMapSave, *pBitMapAdd,
      *pBitMapDelete, *pBitMapCopy, *pBitMapMulti, *pBitMapIncomplete, *pBitMapCorrect, *pBitMapArchive,
      *pBitMapSend, *pBitMapCpp, *pBitMapFind, *pBitMapFirst, *pBitMapPrior, *pBitMapNext, *pBitMapLast, *pBitMapNo,
      *pBitMapRetry, *pBitMapView, *pBitMapAddBig, *pBitMapDecorate, *pBitMapDeleteItem, *pBitMapDeleteItemSmall,
      *pBitMapCheckDot, *pBitMapComboBox, *pBitMapRadioDot, *pBitMapSoundBeg, *pBitMapSoundEnd, *pBitMapSoundPlay,
      *pBitMapSoundPause, *pBitMapSoundStop, *pBitMapSoundRecord, *pBitMapSoundDelete, *pBitMapSpin,
      *pBitMapSpinDay, *pBitMapSpinMonth, *pBitMapSpinYear, *pBitMapSteel, *pBitMapScreen, *pBitMapExclaim,
      *pBitMapInformation, *pBitMapQuestion, *pBitMapStop;

  static Brush *pBrushBkgdSolid, *pBrushEdit, *pBrushBkgdSteel, *pBrushPushButton;
  static Font *pFontDefault, *pFontDefaultButton, *pFontDefaultSmall;

  // The communications tree (framework/services/RasArchive.cpp, RasFind.cpp,
  // RasMakeDir.cpp): archive and restore, searches, missing folder levels.
  static void rasArchive(const String& folder, const String& name, int purge);
  static void rasDeArchive(const String& folder, const String& name);
  static int rasFindFirst(find_t& search, const String& folder, String& name, const String& pattern, int mode,
                          const String& header);
  static int rasFindNext(find_t& search, String& name, int mode, const String& folder, const String& header);
  static int rasFindFirstDir(find_t& search, const String& folder, String& name);
  static int rasFindNextDir(find_t& search, String& name);
  static int rasFindSub(find_t& search, int mode, const String& folder, const String& header);
  static void rasMakeDir(const String& path);
};
