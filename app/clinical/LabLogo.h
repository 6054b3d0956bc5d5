#pragma once

#include <memory>

#include "framework/core/BitMap.h"
#include "framework/core/String.h"

// The logo of the laboratory whose report is shown: the plug-in of the
// report's prefix stays loaded while reports of the same laboratory are
// shown and is changed only when the laboratory changes. The logo the
// plug-in returns is copied into a bitmap of the program's own and
// released at once, so nothing of the plug-in outlives its module.
class LabLogo {
 public:
  // Where the logo comes from: a laboratory plug-in and its ordinal 7.
  class Library {
   public:
    virtual ~Library() = default;
    // 1 when the prefix's plug-in was loaded with its logo entry point.
    virtual int load(const String& prefix) = 0;
    virtual BitMap logo() = 0;
    virtual void unload() = 0;
  };

  LabLogo();
  explicit LabLogo(std::unique_ptr<Library> library);
  ~LabLogo();
  LabLogo(const LabLogo&) = delete;
  LabLogo& operator=(const LabLogo&) = delete;

  // The logo of the prefix's laboratory; an empty bitmap when the prefix
  // is empty or its plug-in or entry point is missing.
  BitMap logoOf(const String& prefix);
  // Unloads the plug-in; the next report loads its own again.
  void release();
  // A bitmap of the program's own with the pixels of the source.
  static BitMap copyOf(const BitMap& source);

 private:
  std::unique_ptr<Library> library;
  String loadedPrefix;
  int isLoaded = 0;
};
