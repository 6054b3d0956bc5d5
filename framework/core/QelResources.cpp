/*
 * Builds and frees the graphics and texts shared by the applications of the process: bitmaps,
 * brushes, fonts, captions and path strings. The tables hold the addresses of the static pointers,
 * so that loops can fill or empty the pointers themselves. A slot is either null or owns its
 * object, and release puts it back to null, which lets a later resourceLoad start again from empty
 * slots. The bitmaps come before the brushes in loading, because the steel brush is made from one
 * of them.
 */
#include "framework/core/BitMap.h"
#include "framework/core/Brush.h"
#include "framework/core/Font.h"
#include "framework/core/Hash.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/core/String.h"

String *Qel::pStringData = nullptr, *Qel::pStringDataPath = nullptr, *Qel::pStringDataSource = nullptr,
       *Qel::pStringDataFileType = nullptr, *Qel::pServerId = nullptr, *Qel::pProcessId = nullptr,
       *Qel::pSiteNo = nullptr, *Qel::pStringAutoLookUp = nullptr;
String *Qel::pStringAccept = nullptr, *Qel::pStringOk = nullptr, *Qel::pStringCancel = nullptr,
       *Qel::pStringSave = nullptr, *Qel::pStringDelete = nullptr, *Qel::pStringCopy = nullptr,
       *Qel::pStringMulti = nullptr, *Qel::pStringIncomplete = nullptr, *Qel::pStringCorrect = nullptr,
       *Qel::pStringArchive = nullptr, *Qel::pStringSend = nullptr, *Qel::pStringCppOn = nullptr,
       *Qel::pStringCppOff = nullptr, *Qel::pStringFind = nullptr, *Qel::pStringFirst = nullptr,
       *Qel::pStringPrior = nullptr, *Qel::pStringNext = nullptr, *Qel::pStringLast = nullptr,
       *Qel::pStringYes = nullptr, *Qel::pStringNo = nullptr, *Qel::pStringRetry = nullptr,
       *Qel::pStringClear = nullptr, *Qel::pStringAdd = nullptr, *Qel::pStringToday = nullptr,
       *Qel::pStringView = nullptr;
// The order here has no effect on loading; a bitmap's resource id comes from its place in
// kBitMaps.
BitMap *Qel::pBitMapOk = nullptr, *Qel::pBitMapOkBig = nullptr, *Qel::pBitMapCancel = nullptr,
       *Qel::pBitMapCancelBig = nullptr, *Qel::pBitMapSave = nullptr, *Qel::pBitMapAdd = nullptr,
       *Qel::pBitMapDelete = nullptr, *Qel::pBitMapCopy = nullptr, *Qel::pBitMapMulti = nullptr,
       *Qel::pBitMapIncomplete = nullptr, *Qel::pBitMapCorrect = nullptr, *Qel::pBitMapArchive = nullptr,
       *Qel::pBitMapSend = nullptr, *Qel::pBitMapCpp = nullptr, *Qel::pBitMapFind = nullptr,
       *Qel::pBitMapFirst = nullptr, *Qel::pBitMapPrior = nullptr, *Qel::pBitMapNext = nullptr,
       *Qel::pBitMapLast = nullptr, *Qel::pBitMapNo = nullptr, *Qel::pBitMapRetry = nullptr,
       *Qel::pBitMapView = nullptr, *Qel::pBitMapAddBig = nullptr, *Qel::pBitMapDecorate = nullptr,
       *Qel::pBitMapDeleteItem = nullptr, *Qel::pBitMapDeleteItemSmall = nullptr, *Qel::pBitMapCheckDot = nullptr,
       *Qel::pBitMapComboBox = nullptr, *Qel::pBitMapRadioDot = nullptr, *Qel::pBitMapSoundBeg = nullptr,
       *Qel::pBitMapSoundEnd = nullptr, *Qel::pBitMapSoundPlay = nullptr, *Qel::pBitMapSoundPause = nullptr,
       *Qel::pBitMapSoundStop = nullptr, *Qel::pBitMapSoundRecord = nullptr, *Qel::pBitMapSoundDelete = nullptr,
       *Qel::pBitMapSpin = nullptr, *Qel::pBitMapSpinDay = nullptr, *Qel::pBitMapSpinMonth = nullptr,
       *Qel::pBitMapSpinYear = nullptr, *Qel::pBitMapSteel = nullptr, *Qel::pBitMapScreen = nullptr,
       *Qel::pBitMapExclaim = nullptr, *Qel::pBitMapInformation = nullptr, *Qel::pBitMapQuestion = nullptr,
       *Qel::pBitMapStop = nullptr;
Brush *Qel::pBrushBkgdSolid = nullptr, *Qel::pBrushEdit = nullptr, *Qel::pBrushBkgdSteel = nullptr,
      *Qel::pBrushPushButton = nullptr;
Font *Qel::pFontDefault = nullptr, *Qel::pFontDefaultButton = nullptr, *Qel::pFontDefaultSmall = nullptr;
// Null until the data layer installs it, so resourceDelete tests it before the call.
void (*Qel::closeTables)() = nullptr;

namespace {

// The shared bitmaps in resource-id order (ids 1 to 46).
BitMap** const kBitMaps[] = {
    &Qel::pBitMapOk,          &Qel::pBitMapOkBig,          &Qel::pBitMapCancel,       &Qel::pBitMapCancelBig,
    &Qel::pBitMapSave,        &Qel::pBitMapAdd,            &Qel::pBitMapDelete,       &Qel::pBitMapCopy,
    &Qel::pBitMapMulti,       &Qel::pBitMapIncomplete,     &Qel::pBitMapCorrect,      &Qel::pBitMapArchive,
    &Qel::pBitMapSend,        &Qel::pBitMapCpp,            &Qel::pBitMapFind,         &Qel::pBitMapFirst,
    &Qel::pBitMapPrior,       &Qel::pBitMapNext,           &Qel::pBitMapLast,         &Qel::pBitMapNo,
    &Qel::pBitMapRetry,       &Qel::pBitMapView,           &Qel::pBitMapAddBig,       &Qel::pBitMapDecorate,
    &Qel::pBitMapDeleteItem,  &Qel::pBitMapDeleteItemSmall, &Qel::pBitMapCheckDot,    &Qel::pBitMapComboBox,
    &Qel::pBitMapRadioDot,    &Qel::pBitMapSoundBeg,       &Qel::pBitMapSoundEnd,     &Qel::pBitMapSoundPlay,
    &Qel::pBitMapSoundPause,  &Qel::pBitMapSoundStop,      &Qel::pBitMapSoundRecord,  &Qel::pBitMapSoundDelete,
    &Qel::pBitMapSpin,        &Qel::pBitMapSpinDay,        &Qel::pBitMapSpinMonth,    &Qel::pBitMapSpinYear,
    &Qel::pBitMapSteel,       &Qel::pBitMapScreen,         &Qel::pBitMapExclaim,      &Qel::pBitMapInformation,
    &Qel::pBitMapQuestion,    &Qel::pBitMapStop,
};

// The button captions in text-id order (ids 203 to 227).
String** const kCaptions[] = {
    &Qel::pStringAccept,  &Qel::pStringOk,      &Qel::pStringCancel,     &Qel::pStringSave,
    &Qel::pStringDelete,  &Qel::pStringCopy,    &Qel::pStringMulti,      &Qel::pStringIncomplete,
    &Qel::pStringCorrect, &Qel::pStringArchive, &Qel::pStringSend,       &Qel::pStringCppOn,
    &Qel::pStringCppOff,  &Qel::pStringFind,    &Qel::pStringFirst,      &Qel::pStringPrior,
    &Qel::pStringNext,    &Qel::pStringLast,    &Qel::pStringYes,        &Qel::pStringNo,
    &Qel::pStringRetry,   &Qel::pStringClear,   &Qel::pStringAdd,        &Qel::pStringToday,
    &Qel::pStringView,
};

// Used only for deleting: resourceLoad makes these one by one, with their own text ids or
// default-built, so a new string must be added in both places.
String** const kOtherStrings[] = {&Qel::pStringData, &Qel::pStringDataPath, &Qel::pStringDataSource,
                                  &Qel::pStringDataFileType, &Qel::pServerId, &Qel::pProcessId, &Qel::pSiteNo,
                                  &Qel::pStringAutoLookUp};

// A registered message number is known only at run time and is the same for each program that
// registers the same name. The fixed fallback is used when the text is empty or
// RegisterWindowMessageA answers 0.
UINT registerNamed(int textId, UINT fallback) {
  String name(textId, 0);
  UINT number = name.length() ? RegisterWindowMessageA(name.pText()) : 0;
  return number ? number : fallback;
}

// Takes the slot's address so that it can null the pointer itself; deleting null does nothing, so
// an unfilled slot is fine.
template <class T>
void release(T** p) {
  delete *p;
  *p = nullptr;
}

}  // namespace

void Qel::resourceLoad() {
  asyncReadCallBack = registerNamed(94, 2258);
  rasDialEvent = registerNamed(91, 52429);
  int id = 1;
  // The id follows the table position: the first slot loads bitmap 1, and pBitMapSteel in slot 41
  // loads bitmap 41. Inserting an entry in the middle shifts the ids after it.
  for (BitMap** slot : kBitMaps) *slot = new BitMap(id++, 0);
  // The same grey as pBrushPushButton but a separate object: resourceDelete deletes both slots,
  // and a shared brush would be deleted twice.
  pBrushBkgdSolid = new Brush(RGB(192, 192, 192), BS_SOLID, 0);
  pBrushEdit = new Brush(RGB(255, 255, 255), BS_SOLID, 0);
  pBrushBkgdSteel = new Brush;
  // Object's operator new answers null when the heap refuses, so either pointer may be null here.
  if (pBrushBkgdSteel && pBitMapSteel) {
    pBrushBkgdSteel->set(0, BS_PATTERN, reinterpret_cast<LONG_PTR>(pBitMapSteel->handle()));
  }
  pBrushPushButton = new Brush(RGB(192, 192, 192), BS_SOLID, 0);
  pFontDefault = new Font(4, 8, 1, 0, 0, 0, nullptr);
  pFontDefaultButton = new Font(4, 8, 0, 0, 0, 0, nullptr);
  pFontDefaultSmall = new Font(4, 1, 0, 0, 0, 0, nullptr);
  pProcessId = new String(499, 0);
  pServerId = new String(498, 0);
  pSiteNo = new String;
  pStringAccept = new String(203, 0);
  pStringAutoLookUp = new String;
  id = 203;
  for (String** slot : kCaptions) {
    // pStringAccept already exists and is skipped, but id still advances, so pStringOk gets text
    // 204 and pStringView, the 25th, gets 227.
    if (!*slot) *slot = new String(id, 0);
    ++id;
  }
  pStringData = new String;
  pStringDataSource = new String(122, 0);
  pStringDataFileType = new String(123, 0);
  pStringDataPath = new String;
  pTimers = new Hash(0);
}

void Qel::resourceDelete() {
  for (BitMap** slot : kBitMaps) release(slot);
  release(&pBrushBkgdSolid);
  release(&pBrushEdit);
  release(&pBrushBkgdSteel);
  release(&pBrushPushButton);
  release(&pFontDefault);
  release(&pFontDefaultButton);
  release(&pFontDefaultSmall);
  for (String** slot : kCaptions) release(slot);
  for (String** slot : kOtherStrings) release(slot);
  release(&pTimers);
  // By this point the shared strings, bitmaps and timers are gone and their pointers are null, so
  // the installed function must not count on them.
  if (closeTables) closeTables();
  // Made by registerFitsMessage on first use, not by resourceLoad; with the pointer null again,
  // the next registration builds a new list.
  release(&pFitsCallBacks);
}
