/*
 * Swaps a GDI pen out of the current paint context before deleting it, since GDI does not delete a
 * selected pen; if CreatePen fails, hPen becomes null.
 */
#include "framework/core/Pen.h"

#include "framework/core/Qel.h"

Pen::~Pen() {
  if (!hPen) return;
  if (HDC dc = *Qel::hDC()) SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(hPen);
}

void Pen::set(long colour, int style, int width) {
  HPEN made = CreatePen(style, width, static_cast<COLORREF>(colour));
  HPEN old = hPen;
  hPen = made;
  if (HDC dc = *Qel::hDC(); dc && made) SelectObject(dc, made);
  else if (dc && old) SelectObject(dc, GetStockObject(BLACK_PEN));
  if (old) DeleteObject(old);
}
