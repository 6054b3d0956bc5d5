/*
 * Shows the pages of a RenderedReport that it holds by reference, so the report must outlive the
 * window. windowProc finds the object behind the window and passes messages to handle, which turns
 * buttons, keys, scroll requests and the kvoPreview messages into showPage, setZoom or scrollTo.
 * Those change page, zoom, scrollX and scrollY and invalidate the window; the drawing follows
 * later in paint. Cell size derives from zoom in measure and the scroll ranges derive from cell
 * size in updateBars, so measure has to run first. The window class must be registered before
 * create.
 */
#include "platform/report/engine/PreviewWindow.h"

#include <algorithm>
#include <string>

#include "platform/report/engine/PageDrawing.h"
#include "platform/report/engine/ReportEngineApi.h"

namespace kvo::report {

namespace {

const char className[] = "KvoReportPreview";
constexpr int toolbarHeight = 30;
constexpr int pageGap = 12;  // grey border around the page
// These double as the control ids that WM_COMMAND brings back in handle.
enum ButtonId { idFirst = 1, idPrevious, idNext, idLast, idZoomOut, idZoomIn };

}  // namespace

// A class that is already registered counts as success, so a repeated call does no harm. The
// background brush is a system colour index plus 1, as Windows expects.
bool PreviewWindow::registerClass(HINSTANCE module) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = module;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = className;
  return RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void PreviewWindow::unregisterClass(HINSTANCE module) { UnregisterClassA(className, module); }

// The user data is cleared first so that messages sent during DestroyWindow go to DefWindowProcA
// and not to an object being destroyed. If the parent has already destroyed the window, hwnd is
// null and only the font is left to free.
PreviewWindow::~PreviewWindow() {
  if (hwnd) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  if (font) DeleteObject(font);
}

// With a parent the preview is a child window, without one a normal top-level window. The caller's
// style bits are added to the frame and cannot remove any of it. Passing this as the creation
// parameter is what lets windowProc attach the object.
bool PreviewWindow::create(HINSTANCE module, const char* title, int left, int top, int width, int height, DWORD style,
                           HWND parent) {
  if (parent && !IsWindow(parent)) return false;
  DWORD frame = parent ? WS_CHILD | WS_CLIPSIBLINGS : WS_OVERLAPPEDWINDOW;
  hwnd = CreateWindowExA(0, className, title ? title : "", frame | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | style,
                         left, top, width > 0 ? width : CW_USEDEFAULT, height > 0 ? height : CW_USEDEFAULT, parent,
                         nullptr, module, this);
  return hwnd != nullptr;
}

LRESULT CALLBACK PreviewWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // hwnd is stored here because WM_CREATE arrives before CreateWindowExA returns, and onCreate
  // already needs it. Messages that come earlier than WM_NCCREATE find no object and get the
  // default handling.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<PreviewWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->hwnd = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<PreviewWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The parent may destroy the preview before the job is closed; the job then holds no window.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    // A null hwnd keeps the destructor from destroying the window a second time.
    self->hwnd = nullptr;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  return self->handle(message, wParam, lParam);
}

LRESULT PreviewWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: onCreate(); return 0;
    case WM_SIZE: layout(); return 0;
    case WM_PAINT: onPaint(); return 0;
    // Draws into the DC the sender supplies, without the BeginPaint and EndPaint pair of onPaint.
    case WM_PRINTCLIENT: paint(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_VSCROLL: onScroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_HSCROLL: onScroll(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL:
      // One notch away from the user is a delta of 120, which moves the view up 3 lines: 42 pixels
      // at 100 per cent zoom.
      scrollTo(SB_VERT, scrollY - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3 * cellHeight);
      return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case idFirst: showPage(0); break;
        // Page numbers are passed on unchecked, even -1 or one past the end, since showPage clamps
        // them.
        case idPrevious: showPage(page - 1); break;
        case idNext: showPage(page + 1); break;
        case idLast: showPage(int(report.pages.size()) - 1); break;
        case idZoomOut: setZoom(zoom - 25); break;
        case idZoomIn: setZoom(zoom + 25); break;
        default: return 0;
      }
      // A clicked button takes the keyboard focus; handing it back keeps the paging and arrow keys
      // working.
      SetFocus(hwnd);
      return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_NEXT: showPage(page + 1); break;
        case VK_PRIOR: showPage(page - 1); break;
        case VK_HOME: showPage(0); break;
        case VK_END: showPage(int(report.pages.size()) - 1); break;
        case VK_ADD:
        case VK_OEM_PLUS: setZoom(zoom + 25); break;
        case VK_SUBTRACT:
        case VK_OEM_MINUS: setZoom(zoom - 25); break;
        case VK_DOWN: scrollTo(SB_VERT, scrollY + cellHeight); break;
        case VK_UP: scrollTo(SB_VERT, scrollY - cellHeight); break;
        case VK_RIGHT: scrollTo(SB_HORZ, scrollX + cellWidth); break;
        case VK_LEFT: scrollTo(SB_HORZ, scrollX - cellWidth); break;
        default: break;
      }
      return 0;
    case kvoPreviewPageCount: return LRESULT(report.pages.size());
    case kvoPreviewPage: return page + 1;
    // Callers count pages from 1 and page counts from 0. The answer is the page really on show:
    // with 5 pages, asking for 9 answers 5.
    case kvoPreviewShowPage: showPage(int(wParam) - 1); return page + 1;
    case kvoPreviewZoom: return zoom;
    case kvoPreviewSetZoom: setZoom(int(wParam)); return zoom;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Lays the buttons out from the left: the first four start at 4, 36, 68 and 100, the wider gap of
// 12 puts the zoom buttons at 142 and 174, and the status text begins at 216. measure creates the
// font here, ahead of the first painting.
void PreviewWindow::onCreate() {
  HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE));
  static const struct {
    const char* caption;
    int id;
    int width;
  } buttons[] = {{"|<", idFirst, 30}, {"<", idPrevious, 30}, {">", idNext, 30},
                 {">|", idLast, 30},  {"-", idZoomOut, 30},  {"+", idZoomIn, 30}};
  int x = 4;
  for (const auto& b : buttons) {
    CreateWindowExA(0, "BUTTON", b.caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, 3, b.width, 24, hwnd,
                    reinterpret_cast<HMENU>(INT_PTR(b.id)), module, nullptr);
    x += b.width + (b.id == idLast ? 12 : 2);
  }
  status = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, x + 10, 8, 260, 18, hwnd, nullptr, module,
                           nullptr);
  measure();
  updateStatus();
}

// Derives the cell from a base of 8 by 14 pixels, rounding down: 75 per cent gives 6 by 10. The
// old font is deleted before its replacement is made, which is allowed because paint never leaves
// it selected.
void PreviewWindow::measure() {
  cellWidth = std::max(2, 8 * zoom / 100);
  cellHeight = std::max(4, 14 * zoom / 100);
  if (font) DeleteObject(font);
  font = createPageFont(cellWidth, cellHeight);
}

void PreviewWindow::layout() {
  updateBars();
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Page size is the text plus a margin of 2 cells and a grey border on each side. At 100 per cent,
// 80 columns give 640 + 32 + 24 = 696 pixels. The scroll positions are clamped again because a
// larger window or smaller zoom can leave them past the new end.
void PreviewWindow::updateBars() {
  RECT client;
  GetClientRect(hwnd, &client);
  int viewWidth = client.right, viewHeight = std::max(0, int(client.bottom) - toolbarHeight);
  int pageWidth = report.width * cellWidth + 4 * cellWidth + 2 * pageGap;
  int pageHeight = report.length * cellHeight + 4 * cellHeight + 2 * pageGap;
  scrollX = std::clamp(scrollX, 0, std::max(0, pageWidth - viewWidth));
  scrollY = std::clamp(scrollY, 0, std::max(0, pageHeight - viewHeight));
  // The range is inclusive, hence the minus 1; Windows uses nPage to size the thumb.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, pageWidth - 1, UINT(viewWidth), scrollX, 0};
  SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
  si.nMax = pageHeight - 1;
  si.nPage = UINT(viewHeight);
  si.nPos = scrollY;
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

void PreviewWindow::updateStatus() {
  std::string text = "Page " + std::to_string(report.pages.empty() ? 0 : page + 1) + " of " +
                     std::to_string(report.pages.size()) + "    Zoom " + std::to_string(zoom) + "%";
  SetWindowTextA(status, text.c_str());
}

// Without pages the clamp yields 0, so page stays 0 and paint checks for the empty report itself.
// A new page starts at its top but keeps the horizontal position.
void PreviewWindow::showPage(int wanted) {
  int last = std::max(0, int(report.pages.size()) - 1);
  wanted = std::clamp(wanted, 0, last);
  if (wanted == page) return;
  page = wanted;
  scrollY = 0;
  updateBars();
  updateStatus();
  InvalidateRect(hwnd, nullptr, TRUE);
}

void PreviewWindow::setZoom(int percent) {
  // A request outside 50 to 200 is clamped first, so zooming in at 200 ends at the next line
  // without a repaint.
  percent = std::clamp(percent, 50, 200);
  if (percent == zoom) return;
  zoom = percent;
  measure();
  updateBars();
  updateStatus();
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Takes the limit from the ranges that updateBars set: with nMax 695 and a view of 500, the last
// position is 196. This equals the clamp in updateBars, so both agree on where the page ends.
void PreviewWindow::scrollTo(int bar, int position) {
  SCROLLINFO si{sizeof si, SIF_ALL};
  GetScrollInfo(hwnd, bar, &si);
  int limit = std::max(0, si.nMax - int(si.nPage) + 1);
  position = std::clamp(position, 0, limit);
  (bar == SB_VERT ? scrollY : scrollX) = position;
  si.fMask = SIF_POS;
  si.nPos = position;
  SetScrollInfo(hwnd, bar, &si, TRUE);
  RECT area;
  GetClientRect(hwnd, &area);
  // The toolbar does not scroll, so its strip is left out of the repaint.
  area.top = toolbarHeight;
  InvalidateRect(hwnd, &area, TRUE);
}

// Serves both bars, as the horizontal request codes have the same values as the vertical ones.
// Positions may overshoot here, such as nMax for the end, because scrollTo clamps them.
void PreviewWindow::onScroll(int bar, WORD request) {
  SCROLLINFO si{sizeof si, SIF_ALL};
  GetScrollInfo(hwnd, bar, &si);
  int step = bar == SB_VERT ? cellHeight : cellWidth;
  int position = si.nPos;
  switch (request) {
    case SB_LINEUP: position -= step; break;
    case SB_LINEDOWN: position += step; break;
    case SB_PAGEUP: position -= int(si.nPage); break;
    case SB_PAGEDOWN: position += int(si.nPage); break;
    case SB_THUMBTRACK:
    // nTrackPos carries the full 32-bit thumb position, while the message itself holds only 16
    // bits.
    case SB_THUMBPOSITION: position = si.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = si.nMax; break;
    default: return;
  }
  scrollTo(bar, position);
}

void PreviewWindow::onPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  paint(dc);
  EndPaint(hwnd, &ps);
}

void PreviewWindow::paint(HDC dc) {
  int saved = SaveDC(dc);
  RECT client;
  GetClientRect(hwnd, &client);
  // Keeps a page scrolled upwards from being drawn over the toolbar. RestoreDC removes this
  // clipping again, so a DC passed in by WM_PRINTCLIENT returns as it came.
  IntersectClipRect(dc, 0, toolbarHeight, client.right, client.bottom);
  if (!report.pages.empty()) {
    // Scrolling shifts the whole sheet: at scrollY 100 its top lies at 30 + 12 - 100 = -58. The
    // text starts 2 cells inside the sheet, matching the 4 extra cells in its size.
    int left = pageGap - scrollX, top = toolbarHeight + pageGap - scrollY;
    int width = (report.width + 4) * cellWidth, height = (report.length + 4) * cellHeight;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, left, top, left + width, top + height);
    HGDIOBJ oldFont = SelectObject(dc, font);
    drawPageLines(dc, report.pages[size_t(page)], left + 2 * cellWidth, top + 2 * cellHeight, cellHeight);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
  }
  RestoreDC(dc, saved);
}

}  // namespace kvo::report
