#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/core/Api.h"
#include "framework/core/Array.h"

class Window;
class Brush;
class Font;
class Pen;

// The per-application block: start parameters, paint state and the
// application's key windows. Created by Qel::setParams, freed by Applic::close.
struct KVO_API QelData {
  std::int16_t argc = 0;
  char** argv = nullptr;
  Array arrayScreenSave;  // owns the screen-save bitmaps
  COLORREF bkgdColor = 0xFFFFFF;
  std::int16_t bkgdMode = OPAQUE;
  HACCEL accelerators = nullptr;
  HDC hDC = nullptr;
  HINSTANCE hInstance = nullptr;
  std::int16_t inPaint = 0;
  std::int16_t initPaint = 0;
  PAINTSTRUCT paintStruct{};
  Window* pApplic = nullptr;
  Brush* pBrush = nullptr;
  Font* pFont = nullptr;
  Window* pMdiClient = nullptr;
  Pen* pPen = nullptr;
  Window* pWinModal = nullptr;
  std::int16_t rop = R2_COPYPEN;
  COLORREF textColor = 0;
};
