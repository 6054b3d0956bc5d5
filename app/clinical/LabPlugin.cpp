/*
 * Finds a laboratory's library beside the running program, loads it and checks its ordinals before
 * reporting success. entry() then looks an operation up again by ordinal, so pointers taken from
 * it are valid only until unload(), the next load() or the object's end.
 */
#include "app/clinical/LabPlugin.h"

#include "app/clinical/LabTexts.h"
#include "app/clinical/rules/LabNumbers.h"

LabPlugin::~LabPlugin() { unload(); }

int LabPlugin::load(const String& prefix, std::initializer_list<int> ordinals) {
  unload();
  if (!kvo::clinical::isPlainName(prefix.pText())) return 0;
  const std::string path = pathOf(prefix);
  const UINT previous = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  // The error mode belongs to the whole process, so it is put back right after the load, whether
  // or not that worked.
  SetErrorMode(previous);
  if (!module) return 0;
  for (int ordinal : ordinals) {
    if (!bound(ordinal)) {
      unload();
      return 0;
    }
  }
  return 1;
}

void LabPlugin::unload() {
  if (module) FreeLibrary(module);
  module = nullptr;
}

std::string LabPlugin::programFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut short, so it is treated like a failure.
  if (n == 0 || n >= MAX_PATH) return std::string();
  std::string folder(path, n);
  const std::size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string LabPlugin::pathOf(const String& prefix) {
  return programFolder() + prefix.pText() + String(labtext::kPluginEnd, 1).pText();
}

FARPROC LabPlugin::bound(int ordinal) const {
  if (!module) return nullptr;
  return GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
}
