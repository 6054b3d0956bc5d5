#pragma once
// The functions of the report engine KVOR3600.DLL and the records it exchanges with
// its caller. The framework's report wrapper loads the library at run time and binds
// these functions by name; every function that takes a job answers 0 (FALSE, null)
// for a job number that is not open, and the reason is then kept as the job's or the
// engine's error (PEGetErrorText, PEGetErrorCode).
#include <windows.h>

// Job status (PEGetJobStatus). Only kvoJobInProgress means "still running".
enum : short {
  kvoJobNotStarted = 1,
  kvoJobInProgress = 2,
  kvoJobCompleted = 3,
  kvoJobFailed = 4,
  kvoJobCancelled = 5,
};

// File types of PEOutputToFile. A text file named *.CSV or *.PDF is written in that form,
// so that the export file a user names decides the form.
enum : short {
  kvoFileText = 2,
  kvoFileCsv = 3,
  kvoFilePdf = 4,
};

// Export formats of the export-options record ("uxfdoc.dll"); 0 chooses by the file's extension.
enum : DWORD {
  kvoExportByExtension = 0,
  kvoExportText = 1,
  kvoExportCsv = 2,
  kvoExportPdf = 3,
};

// Error codes (PEGetErrorCode); the error text says more.
enum : short {
  kvoErrorNone = 0,
  kvoErrorEngineNotOpen = 1,
  kvoErrorNoSuchJob = 2,
  kvoErrorTemplate = 3,
  kvoErrorFormula = 4,
  kvoErrorTable = 5,
  kvoErrorDestination = 6,
  kvoErrorPrinter = 7,
  kvoErrorFile = 8,
  kvoErrorCancelled = 9,
  kvoErrorBadArgument = 10,
  kvoErrorWindow = 11,
};

// Table-location record: structSize 258 (sizeof).
struct KvoTableLocation {
  WORD structSize;
  char location[256];
};

#pragma pack(push, 2)
// Job-information record: structSize 22 (sizeof).
struct KvoJobInfo {
  WORD structSize;
  DWORD recordsRead;
  DWORD recordsSelected;
  DWORD recordsPrinted;
  WORD displayedPage;   // page on show in the preview, from 1
  WORD pageCount;       // pages rendered
  WORD firstPage;       // always 1
  WORD isEnded;         // 1 once the job has completed, failed or been cancelled
};
#pragma pack(pop)

// Disk destination of an export ("uxddisk.dll", type 0).
struct KvoDiskOptions {
  WORD structSize;
  char fileName[256];
};

// Export-options record. The 16-bit layout measured 150 bytes; the engine takes 150 or sizeof.
struct KvoExportOptions {
  WORD structSize;
  char formatDllName[64];
  DWORD formatType;
  void* formatOptions;
  char destinationDllName[64];
  DWORD destinationType;
  void* destinationOptions;       // a KvoDiskOptions; PEGetExportOptions points it at the job's own
  WORD formatOptionsBytes;
  WORD destinationOptionsBytes;
};

// File-output options of PEOutputToFile: three words, structSize 6 and two that must be 0. May be null.
struct KvoFileOptions {
  WORD structSize;
  WORD reserved1;
  WORD reserved2;
};

// Messages the preview window answers (for its owner and for tests).
enum : UINT {
  kvoPreviewPageCount = WM_USER + 100,  // -> number of pages
  kvoPreviewPage = WM_USER + 101,       // -> page on show, from 1
  kvoPreviewShowPage = WM_USER + 102,   // wParam: page from 1
  kvoPreviewZoom = WM_USER + 103,       // -> zoom in per cent
  kvoPreviewSetZoom = WM_USER + 104,    // wParam: zoom in per cent (50 to 200)
};

extern "C" {
BOOL WINAPI PEOpenEngine(void);
void WINAPI PECloseEngine(void);
short WINAPI PEOpenPrintJob(const char* reportPath);
BOOL WINAPI PEClosePrintJob(short job);
BOOL WINAPI PEOutputToWindow(short job, const char* title, int left, int top, int width, int height, DWORD style,
                             HWND parent);
BOOL WINAPI PEOutputToFile(short job, const char* path, short type, const KvoFileOptions* options);
BOOL WINAPI PEOutputToPrinter(short job, short copies);
BOOL WINAPI PESelectPrinter(short job, const char* driverName, const char* printerName, const char* portName,
                            const DEVMODEA* mode);
BOOL WINAPI PEStartPrintJob(short job, BOOL waitUntilDone);
short WINAPI PEGetJobStatus(short job, KvoJobInfo* info);
BOOL WINAPI PEGetErrorText(short job, HANDLE* text, short* length);
short WINAPI PEGetErrorCode(short job);
BOOL WINAPI PEGetHandleString(HANDLE text, char* buffer, short length);
void WINAPI PECancelPrintJob(short job);
HWND WINAPI PEGetWindowHandle(short job);
short WINAPI PEGetNFormulas(short job);
BOOL WINAPI PESetFormula(short job, const char* name, const char* text);
short WINAPI PEGetNTables(short job);
BOOL WINAPI PEGetNthTableLocation(short job, short table, KvoTableLocation* location);
BOOL WINAPI PESetNthTableLocation(short job, short table, const KvoTableLocation* location);
BOOL WINAPI PEGetSelectionFormula(short job, HANDLE* text, short* length);
BOOL WINAPI PeSetSelectionFormula(short job, const char* text);
BOOL WINAPI PEExportTo(short job, KvoExportOptions* options);
BOOL WINAPI PEGetExportOptions(short job, KvoExportOptions* options);
BOOL WINAPI PESetPrintDate(short job, short year, short month, short day);
}
