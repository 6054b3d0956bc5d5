#include "framework/core/Qel.h"

HINSTANCE Qel::hInstanceDll = nullptr;
QelData* Qel::pQelData = nullptr;
int Qel::taskCount = 0;
int Qel::nCmdShow = 0;

namespace {

// Answers the current block; before setParams (and after close) a
// process-wide block keeps every accessor safe to call.
QelData& current() {
  static QelData fallback;
  return Qel::pQelData ? *Qel::pQelData : fallback;
}

// Free-list heads, one per size class. The pools are per process: one
// application runs per process, and the counters keep their meaning.
void* freeLists[16] = {};

}  // namespace

int Qel::freeListIndex(unsigned& size) {
  if (size >= 0x8000) {
    size = 0x8010;
    return 15;
  }
  unsigned rounded = 8;
  int index = 2;
  while (rounded < size) {
    rounded <<= 1;
    ++index;
  }
  size = rounded;
  return index;
}

void** Qel::freeList(unsigned& size) { return &freeLists[freeListIndex(size)]; }

Window** Qel::pApplic() { return &current().pApplic; }
Window** Qel::pMdiClient() { return &current().pMdiClient; }
Window** Qel::pWinModal() { return &current().pWinModal; }
Array* Qel::arrayScreenSave() { return &current().arrayScreenSave; }
COLORREF* Qel::bkgdColor() { return &current().bkgdColor; }
std::int16_t* Qel::bkgdMode() { return &current().bkgdMode; }
HDC* Qel::hDC() { return &current().hDC; }
std::int16_t* Qel::inPaint() { return &current().inPaint; }
std::int16_t* Qel::initPaint() { return &current().initPaint; }
PAINTSTRUCT* Qel::paintStruct() { return &current().paintStruct; }
Brush** Qel::pBrush() { return &current().pBrush; }
Font** Qel::pFont() { return &current().pFont; }
std::int16_t* Qel::rop() { return &current().rop; }
COLORREF* Qel::textColor() { return &current().textColor; }

int Qel::argc() { return current().argc; }
char** Qel::argv() { return current().argv; }
HINSTANCE Qel::hInstance() { return current().hInstance; }
Pen* Qel::pPen() { return current().pPen; }

void Qel::setpQelData(HWND hwnd) {
  const int extra = static_cast<int>(GetClassLongPtrA(hwnd, GCL_CBWNDEXTRA));
  const int slot = extra - 2 * static_cast<int>(sizeof(LONG_PTR));
  if (slot < 0) return;
  SetWindowLongPtrA(hwnd, slot, reinterpret_cast<LONG_PTR>(pQelData));
}

void Qel::restorepQelData() {}

HINSTANCE Qel::moduleDll() { return hInstanceDll ? hInstanceDll : GetModuleHandleA(nullptr); }
