/*
 * Creates system brushes and keeps the current paint context in step with them. A brush must not
 * be deleted while a context has it selected, so a replacement or the stock black brush is
 * selected first.
 */
#include "framework/core/Brush.h"

#include "framework/core/Qel.h"

BrushRep::~BrushRep() {
  if (!hBrush) return;
  if (HDC dc = *Qel::hDC()) SelectObject(dc, GetStockObject(BLACK_BRUSH));
  DeleteObject(hBrush);
}

Brush::Brush(long colour, int style, int hatch) { set(colour, style, hatch); }

void Brush::makeRep() { pRep = new BrushRep; }

void Brush::set(long colour, int style, LONG_PTR hatch) {
  LOGBRUSH description{};
  description.lbStyle = static_cast<UINT>(style);
  description.lbColor = static_cast<COLORREF>(colour);
  description.lbHatch = static_cast<ULONG_PTR>(hatch);
  HBRUSH made = CreateBrushIndirect(&description);
  if (!pRep) makeRep();
  replicate();
  if (!pRep) {
    if (made) DeleteObject(made);
    return;
  }
  auto* body = static_cast<BrushRep*>(pRep);
  HBRUSH old = body->hBrush;
  body->hBrush = made;
  if (HDC dc = *Qel::hDC(); dc && made) SelectObject(dc, made);
  else if (dc && old) SelectObject(dc, GetStockObject(BLACK_BRUSH));
  if (old) DeleteObject(old);
}

HBRUSH Brush::handle() const { return pRep ? static_cast<BrushRep*>(pRep)->hBrush : nullptr; }
