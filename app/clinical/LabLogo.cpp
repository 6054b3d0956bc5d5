/*
 * Turns a laboratory prefix into a bitmap the program owns. logoOf() switches the plug-in when the
 * prefix changes, asks it for its logo and passes that through copyOf(), which copies the pixels
 * with GDI. The plug-in sits behind the Library interface, so another source can be handed in, and
 * small guard classes give back the device contexts on every return.
 */
#include "app/clinical/LabLogo.h"

#include <windows.h>

#include "app/clinical/LabPlugin.h"
#include "plugins/lab/KvoLab.h"

namespace {

// The plug-in of the report's laboratory, bound by its logo ordinal.
class PluginLibrary : public LabLogo::Library {
 public:
  int load(const String& prefix) override { return plugin.load(prefix, {kvolab::kBitMap}); }
  BitMap logo() override {
    auto entry = plugin.entry<kvolab::BitMapEntry>(kvolab::kBitMap);
    return entry ? entry() : BitMap();
  }
  void unload() override { plugin.unload(); }

 private:
  LabPlugin plugin;
};

// A memory device context with one bitmap selected into it.
class SelectedBitmap {
 public:
  SelectedBitmap(HDC like, HBITMAP bitmap) : dc(CreateCompatibleDC(like)) {
    if (dc) previous = SelectObject(dc, bitmap);
  }
  ~SelectedBitmap() {
    if (!dc) return;
    // The bitmap must be out of the context before DeleteDC, since a bitmap still selected cannot
    // be deleted by its owner.
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;
  HDC dc = nullptr;

 private:
  HGDIOBJ previous = nullptr;
};

class ScreenDc {
 public:
  ScreenDc() : dc(GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc) ReleaseDC(nullptr, dc);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC dc;
};

}  // namespace

LabLogo::LabLogo() : library(std::make_unique<PluginLibrary>()) {}

LabLogo::LabLogo(std::unique_ptr<Library> source) : library(std::move(source)) {}

LabLogo::~LabLogo() { release(); }

BitMap LabLogo::logoOf(const String& prefix) {
  if (!(prefix == loadedPrefix)) {
    release();
    // The prefix is remembered before the load, so a plug-in that failed is not tried again for
    // each report of the same laboratory, only after a change or release().
    loadedPrefix = prefix;
    if (prefix.length()) isLoaded = library->load(prefix);
  }
  if (!isLoaded) return BitMap();
  return copyOf(library->logo());
}

void LabLogo::release() {
  if (isLoaded) library->unload();
  isLoaded = 0;
  loadedPrefix = String();
}

BitMap LabLogo::copyOf(const BitMap& source) {
  BitMap copy;
  const Rect size = source.rect();
  if (!source.handle() || size.width <= 0 || size.height <= 0) return copy;
  ScreenDc screen;
  if (!screen.dc) return copy;
  // It is made compatible with the screen because a new memory context holds a monochrome bitmap,
  // and a copy made like that would lose its colours.
  copy.createCompatible(screen.dc, size.width, size.height);
  if (!copy.handle()) return BitMap();
  SelectedBitmap from(screen.dc, source.handle());
  SelectedBitmap to(screen.dc, copy.handle());
  if (from.dc && to.dc) BitBlt(to.dc, 0, 0, size.width, size.height, from.dc, 0, 0, SRCCOPY);
  return copy;
}
