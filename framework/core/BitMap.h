#pragma once

#include <windows.h>

#include "framework/core/OcfRep.h"
#include "framework/core/Rect.h"

// Body of a BitMap: the system bitmap, 0 when none. Its size is counted in
// Object::bitmapMemory while it is held.
class KVO_API BitMapRep : public Rep {
 public:
  BitMapRep() = default;
  BitMapRep(const BitMapRep&) = delete;
  BitMapRep& operator=(const BitMapRep&) = delete;
  ~BitMapRep() override;

  // Releases the held bitmap (its size subtracted) and takes the new one.
  void set(HBITMAP bitmap);

  HBITMAP hBitmap = nullptr;
};

// A system bitmap shared by value; the last handle deletes it.
class KVO_API BitMap : public OcfRep {
 public:
  BitMap() = default;
  BitMap(int id, int fromApplication);
  BitMap(int id, HINSTANCE module);
  BitMap(const BitMap& other) = default;
  BitMap& operator=(const BitMap& other) = default;
  ~BitMap() override = default;

  void makeRep() override;

  void load(int id, int fromApplication);
  void load(int id, HINSTANCE module);
  void createCompatible(HDC dc, int width, int height);
  void createDIBitMap(HDC dc, const BITMAPINFO& info, const void* bits, int usage);
  // Empties the body: every handle sharing it sees no bitmap afterwards.
  void clear();
  // (0, 0, width, height); all zero without a bitmap.
  Rect rect() const;
  HBITMAP handle() const;

  // Bytes a bitmap takes: width x height x planes x bits per pixel / 8.
  static long sizeOf(HBITMAP bitmap);

 private:
  // Replaces this handle's bitmap, making the body private first.
  void install(HBITMAP bitmap);
};
