/*
 * Paints the rows between the titles. paintOver clips to the row area and picks one of two orders:
 * column by column right after a horizontal scroll, otherwise the column bars first and then row
 * by row. Both end in drawCell, which turns the stored value into text according to the column's
 * kind. The edited row is left to the strip's controls, apart from its bitmap columns. All of it
 * shares one device context, so each step puts back the colours, clip or objects it changed.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/TextWatch.h"
#include "framework/core/Time.h"
#include "framework/ui/Box.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"

namespace {

constexpr unsigned long kRightAligned = 0x1000000UL;

bool isBitmapKind(unsigned long kind) {
  return kind == Table::kKindDecorate || kind == Table::kKindDelete || kind == Table::kKindDeleteSmall;
}

BitMap* bitmapOfKind(unsigned long kind) {
  switch (kind) {
    case Table::kKindDecorate: return Qel::pBitMapDecorate;
    case Table::kKindDelete: return Qel::pBitMapDeleteItem;
    case Table::kKindDeleteSmall: return Qel::pBitMapDeleteItemSmall;
    default: return nullptr;
  }
}

void fill(HDC dc, int x, int y, int w, int h, HBRUSH brush) {
  if (!brush || w <= 0 || h <= 0) return;
  RECT r{x, y, x + w, y + h};
  FillRect(dc, &r, brush);
}

void drawLine(HDC dc, COLORREF colour, int x, int y1, int y2) {
  HPEN pen = CreatePen(PS_SOLID, 0, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x, y1, nullptr);
  LineTo(dc, x, y2);
  // The old pen goes back first, because a pen still selected into a device context must not be
  // deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void drawBitmap(HDC dc, BitMap* b, const Rect& cell) {
  if (!b || !b->handle()) return;
  const Rect size = b->rect();
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, b->handle());
  // The bitmap is copied unscaled and cut off at the cell's edges.
  BitBlt(dc, cell.x, cell.y, std::min<int>(size.width, cell.width), std::min<int>(size.height, cell.height), memory, 0,
         0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace

void Table::paintOver(Event& e) {
  HDC dc = *hDC();
  if (!dc) return;
  Rect r = getClipRect();
  // Painting stops where the columns end: a total of 300 slid by 80 in an area of 400 gives 221.
  const int w = std::min<int>(rowsArea.width, totalWidth - hOffset + 1);
  r.intersect(Rect(0, rowsArea.y, w, rowsArea.height));
  if (r.width <= 0 || r.height <= 0) return;
  // The clip reaches a little above and below r because drawBar draws just outside the rows.
  IntersectClipRect(dc, r.x, r.y - 1, r.x + r.width, r.y + r.height + 2);
  HGDIOBJ oldFont = gridFont() ? SelectObject(dc, gridFont()) : nullptr;
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, colorBkgd);
  SetTextColor(dc, colorText);
  if (hPass) {
    drawHoriz(e, r, -1);
  } else {
    drawVert(e, r);
  }
  if (oldFont) SelectObject(dc, oldFont);
}

void Table::drawVert(Event& e, Rect& r) {
  drawBar(e, r, 0, 1);
  drawHoriz(e, r, -2);
  if (rows <= 0) return;
  // Only rows touched by the clip are drawn. With a row height of 20 and a clip from 35 to 75
  // below the first row's top, first is 1 and end is 4, so rows 1 to 3 are painted.
  const int first = std::max(0, (r.y - rowsArea.y - rowInset) / rowHeight);
  const int end = std::min<int>(rows, (r.y + r.height - rowsArea.y - rowInset) / rowHeight + 1);
  for (int i = first; i < end; ++i) {
    Rect row(r.x, rowsArea.y + rowInset + i * rowHeight, rowsArea.width, rowHeight);
    drawHoriz(e, row, i);
  }
}

// A row of 0 or more draws that row's cells without bars, -1 draws the cells and bars of each
// visible column, and -2 draws bars only.
void Table::drawHoriz(Event& e, Rect& r, int row) {
  Record* rec = nullptr;
  Record* marks = nullptr;
  if (row < 0) {
    // The negative passes bring the strip to the edited row before drawBar cuts its rectangle out
    // of the fill.
    editMoveGroup(0);
  } else {
    rec = &recordAt(row);
    marks = pSelectColRecord(*rec);
  }
  for (int c = 0; c < columnCount; ++c) {
    if (!isColumnVisible(c)) continue;
    const int edge = columnEdge(c);
    const int width = columnWidth(c);
    if (row == -1) {
      Rect band(edge + 2, r.y, width - 2, r.height);
      band.intersect(r);
      if (band.width > 0 && band.height > 0) {
        for (int j = 0; j < rows; ++j) {
          Record& each = recordAt(j);
          Rect cell(edge + 3, rowsArea.y + rowInset + j * rowHeight, width - 5, rowHeight);
          drawCell(e, cell, each, c, j, pSelectColRecord(each));
        }
      }
    } else if (row >= 0) {
      Rect cell(edge + 3, rowsArea.y + rowInset + row * rowHeight, width - 5, rowHeight);
      drawCell(e, cell, *rec, c, row, marks);
    }
    if (row < 0) {
      const int x = edge + width;
      // A bar is several pixels wide, so one that starts up to 6 to the left of r may still reach
      // into it.
      if (r.x - 6 <= x && x < r.x + r.width) drawBar(e, r, x, 0);
    }
  }
}

void Table::drawBar(Event& e, Rect& r, int x, int outer) {
  if (!e.modifier) return;
  HDC dc = *hDC();
  if (!dc) return;
  HBRUSH brush = Qel::pBrushBkgdSolid ? Qel::pBrushBkgdSolid->handle() : brushWindow.handle();
  if (rowsArea.y >= r.y) fill(dc, x, rowsArea.y - 1, 3, 1, brush);
  if (r.y + r.height >= rowsArea.y + rowsArea.height) fill(dc, x, rowsArea.y + rowsArea.height, 4, 1, brush);
  const int saved = SaveDC(dc);
  // The strip's area is excluded so that the fill does not cover its controls; RestoreDC lifts the
  // exclusion again.
  if (editStrip) {
    Rect s = editStrip->getWindowRect();
    ExcludeClipRect(dc, s.x, s.y, s.x + s.width, s.y + s.height);
  }
  // The fill runs a whole area's width to the right, far beyond the bar, and wipes what is there.
  // Cells must therefore be drawn after the bars to their left, which is why drawVert draws its
  // bars first and the column pass goes from left to right.
  fill(dc, x - 2, r.y, rowsArea.width, r.height, brush);
  RestoreDC(dc, saved);
  drawLine(dc, 0xFFFFFF, x, r.y - outer, r.y + r.height + outer);
  drawLine(dc, 0x808080, x + 3, r.y - 1, r.y + r.height);
}

void Table::drawCell(Event& e, Rect& cell, Record& rec, int c, int row, Record* marks) {
  if (rec.isBlank() || e.key) return;
  Field* f = column(c);
  HDC dc = *hDC();
  if (!f || !dc) return;
  const unsigned long kind = f->kind();
  const bool bitmap = isBitmapKind(kind);
  // Bitmap cells and the edited row are not shown as selected, even when they carry marks.
  const bool selected = marks && marks->getLong(c) != 0 && row != editRow && !bitmap;
  if (selected) {
    fill(dc, cell.x, cell.y, cell.width, cell.height, brushSelect.handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colorTextSelect);
  }
  if (row != editRow || bitmap) {
    String text;
    int x = cell.x;
    switch (kind) {
      case Field::kindDate: {
        Date d(rec.getLong(f->fieldIndex));
        text = d.string();
        break;
      }
      case Field::kindTime: {
        const long seconds = Field::timeOfText(rec.getString(f->fieldIndex));
        // Zero seconds leaves the cell empty.
        if (seconds != 0) text = Time(seconds).string();
        break;
      }
      case Field::kindText:
        text = Edit::phoneNo(rec.getString(f->fieldIndex), 1);
        break;
      case Field::kindCheck:
        text = String(rec.getLong(f->fieldIndex) ? 232 : 233, 0);
        break;
      case Field::kindLong: {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%ld", rec.getLong(f->fieldIndex));
        text = String(buffer);
        break;
      }
      case Field::kindDisplay: {
        // The owner receives the record itself, and the text is read only afterwards, so what it
        // writes there for this field is what appears.
        Event show(0, 0, reinterpret_cast<LPARAM>(&rec));
        doCallBack(evShowField, show);
        text = rec.getString(f->fieldIndex);
        break;
      }
      case Field::kindTextAlt:
      case Field::kindGrid: {
        text = rec.getString(f->fieldIndex);
        if (f->attr.style & kRightAligned) {
          SIZE extent{};
          GetTextExtentPoint32A(dc, text.pText(), static_cast<int>(text.length()), &extent);
          // Right alignment leaves a margin of 8: a width of 80 and a text of 30 shift the start
          // by 42.
          x += f->attr.rect.width - extent.cx - 8;
        }
        break;
      }
      default:
        if (bitmap) drawBitmap(dc, bitmapOfKind(kind), cell);
        break;
    }
    if (text.length()) {
      RECT clip = cell.getRECT();
      ExtTextOutA(dc, x, cell.y, ETO_CLIPPED, &clip, text.pText(), text.length(), nullptr);
      TextWatch::note(this, dc, x, cell.y, text.pText(), static_cast<int>(text.length()), false, &cell);
    }
  }
  // The next cell uses the same device context and expects the normal colours.
  if (selected) {
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, colorText);
  }
}
