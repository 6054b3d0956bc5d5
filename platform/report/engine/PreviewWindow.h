#pragma once
// The report's preview: a window inside the parent the caller gives, showing one page
// at a time with buttons to page through and zoom, scroll bars and keys (Page Up/Down,
// Home, End, + and -, arrows, the mouse wheel) and the page count.
#include <windows.h>

#include "platform/report/core/ReportRunner.h"

namespace kvo::report {

class PreviewWindow {
 public:
  PreviewWindow(const RenderedReport& report) : report(report) {}
  ~PreviewWindow();
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;

  // Answers false when the window cannot be created (for instance a parent that is no window).
  bool create(HINSTANCE module, const char* title, int left, int top, int width, int height, DWORD style, HWND parent);
  HWND handle() const { return hwnd; }

  static bool registerClass(HINSTANCE module);
  static void unregisterClass(HINSTANCE module);

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void onCreate();
  void onPaint();
  void paint(HDC dc);
  void layout();
  void showPage(int page);
  void setZoom(int percent);
  void scrollTo(int bar, int position);
  void onScroll(int bar, WORD request);
  void updateBars();
  void updateStatus();
  void measure();

  const RenderedReport& report;
  HWND hwnd = nullptr;
  HWND status = nullptr;
  HFONT font = nullptr;
  int page = 0;       // from 0
  int zoom = 100;     // per cent
  int cellWidth = 8;
  int cellHeight = 14;
  int scrollX = 0;
  int scrollY = 0;
};

}  // namespace kvo::report
