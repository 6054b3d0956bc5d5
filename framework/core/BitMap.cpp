/*
 * Loads or creates system bitmaps and keeps them in a shared body that counts their bytes. Each
 * way of making one ends in install, which takes ownership of the handle and passes it to
 * BitMapRep::set. That is the one place where bitmaps are swapped, deleted and accounted for.
 */
#include "framework/core/BitMap.h"

#include "framework/core/Qel.h"

long BitMap::sizeOf(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return 0;
  // A picture of 100 by 50 pixels with one plane and 4 bits per pixel counts 100 x 50 x 4 / 8 =
  // 2500 bytes.
  return static_cast<long>(info.bmWidth) * info.bmHeight * info.bmPlanes * info.bmBitsPixel / 8;
}

BitMapRep::~BitMapRep() { set(nullptr); }

void BitMapRep::set(HBITMAP bitmap) {
  if (hBitmap) {
    // The size has to be read while the handle is still valid, so this comes before DeleteObject.
    Object::bitmapMemory -= BitMap::sizeOf(hBitmap);
    DeleteObject(hBitmap);
  }
  hBitmap = bitmap;
  if (hBitmap) Object::bitmapMemory += BitMap::sizeOf(hBitmap);
}

BitMap::BitMap(int id, int fromApplication) { load(id, fromApplication); }

BitMap::BitMap(int id, HINSTANCE module) { load(id, module); }

void BitMap::makeRep() { pRep = new BitMapRep; }

void BitMap::install(HBITMAP bitmap) {
  if (!pRep) makeRep();
  replicate();
  if (pRep) static_cast<BitMapRep*>(pRep)->set(bitmap);
  else if (bitmap) DeleteObject(bitmap);
}

void BitMap::load(int id, int fromApplication) {
  load(id, fromApplication ? Qel::hInstance() : Qel::moduleDll());
}

void BitMap::load(int id, HINSTANCE module) {
  // Kept as a device-independent section, so a 16-colour picture stays 4 bits
  // per pixel (and counts so) whatever the display's depth.
  install(static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

void BitMap::createCompatible(HDC dc, int width, int height) {
  install(CreateCompatibleBitmap(dc, width, height));
}

void BitMap::createDIBitMap(HDC dc, const BITMAPINFO& info, const void* bits, int usage) {
  install(CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, bits, &info, static_cast<UINT>(usage)));
}

void BitMap::clear() {
  if (pRep) static_cast<BitMapRep*>(pRep)->set(nullptr);
}

HBITMAP BitMap::handle() const { return pRep ? static_cast<BitMapRep*>(pRep)->hBitmap : nullptr; }

Rect BitMap::rect() const {
  BITMAP info{};
  HBITMAP bitmap = handle();
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return Rect();
  return Rect(0, 0, info.bmWidth, info.bmHeight);
}
