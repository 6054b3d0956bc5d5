#pragma once

#include <windows.h>

#include "framework/core/Api.h"
#include "platform/report/engine/ReportEngineApi.h"

// The report engine's functions as bound from KVOR3600.DLL at run time, by
// the names of framework strings 149 to 171. The declarations of the
// engine's header give the types only: the framework never links the engine.
struct KVO_API ReportEngineEntries {
  // Binds every function; when one is missing none stays bound (false).
  bool bind(HMODULE library);
  void clear();

  decltype(&PEOpenEngine) openEngine = nullptr;
  decltype(&PECloseEngine) closeEngine = nullptr;
  decltype(&PEOpenPrintJob) openPrintJob = nullptr;
  decltype(&PEClosePrintJob) closePrintJob = nullptr;
  decltype(&PEOutputToWindow) outputToWindow = nullptr;
  decltype(&PEOutputToFile) outputToFile = nullptr;
  decltype(&PEOutputToPrinter) outputToPrinter = nullptr;
  decltype(&PESelectPrinter) selectPrinter = nullptr;
  decltype(&PEStartPrintJob) startPrintJob = nullptr;
  decltype(&PEGetJobStatus) getJobStatus = nullptr;
  decltype(&PEGetErrorText) getErrorText = nullptr;
  decltype(&PEGetHandleString) getHandleString = nullptr;
  decltype(&PECancelPrintJob) cancelPrintJob = nullptr;
  decltype(&PEGetWindowHandle) getWindowHandle = nullptr;
  decltype(&PEGetNFormulas) getNFormulas = nullptr;
  decltype(&PESetFormula) setFormula = nullptr;
  decltype(&PEGetNTables) getNTables = nullptr;
  decltype(&PEGetNthTableLocation) getNthTableLocation = nullptr;
  decltype(&PESetNthTableLocation) setNthTableLocation = nullptr;
  decltype(&PEGetSelectionFormula) getSelectionFormula = nullptr;
  decltype(&PeSetSelectionFormula) setSelectionFormula = nullptr;
  decltype(&PEExportTo) exportTo = nullptr;
  decltype(&PEGetExportOptions) getExportOptions = nullptr;
};
