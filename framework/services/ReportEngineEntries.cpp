/*
 * Fills a table of typed pointers with the report engine's functions from a loaded library, or
 * leaves the table empty. Each pointer takes its export name from a framework string of its own,
 * so ids and pointers must stay paired. The library belongs to the caller, who must keep it loaded
 * while the pointers are in use; clear() does not free it.
 */
#include "framework/services/ReportEngineEntries.h"

#include "framework/core/String.h"

namespace {

// Binds one function by the name in a framework string; false when missing.
template <class F>
bool bindOne(HMODULE library, F& entry, int nameId) {
  const String name(nameId, 0);
  entry = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name.pText())));
  return entry != nullptr;
}

}  // namespace

bool ReportEngineEntries::bind(HMODULE library) {
  // Every name is tried, so that one missing function leaves none half bound.
  bool isBound = bindOne(library, openEngine, 149);
  // The operator &= evaluates its right side even when isBound is already false, where && would
  // skip the call.
  isBound &= bindOne(library, closeEngine, 150);
  isBound &= bindOne(library, openPrintJob, 151);
  isBound &= bindOne(library, closePrintJob, 152);
  isBound &= bindOne(library, outputToWindow, 153);
  isBound &= bindOne(library, outputToFile, 154);
  isBound &= bindOne(library, outputToPrinter, 155);
  isBound &= bindOne(library, selectPrinter, 156);
  isBound &= bindOne(library, startPrintJob, 157);
  isBound &= bindOne(library, getJobStatus, 158);
  isBound &= bindOne(library, getErrorText, 159);
  isBound &= bindOne(library, getHandleString, 160);
  isBound &= bindOne(library, cancelPrintJob, 161);
  isBound &= bindOne(library, getWindowHandle, 162);
  isBound &= bindOne(library, getNFormulas, 163);
  isBound &= bindOne(library, setFormula, 164);
  isBound &= bindOne(library, getNTables, 165);
  isBound &= bindOne(library, getNthTableLocation, 166);
  isBound &= bindOne(library, setNthTableLocation, 167);
  isBound &= bindOne(library, getSelectionFormula, 168);
  isBound &= bindOne(library, setSelectionFormula, 169);
  isBound &= bindOne(library, exportTo, 170);
  isBound &= bindOne(library, getExportOptions, 171);
  if (!isBound) clear();
  return isBound;
}

// Assigning a fresh record puts the pointers back to their null defaults, including any added
// later.
void ReportEngineEntries::clear() { *this = ReportEngineEntries(); }
