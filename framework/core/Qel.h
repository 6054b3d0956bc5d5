#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/core/Api.h"
#include "framework/core/QelData.h"

// Static application state of the framework.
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
};
