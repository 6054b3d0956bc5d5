/*
 * Fills in the paper fields of a printer's settings; Windows counts them in tenths of a
 * millimetre, so 100 mm becomes 1000.
 */
#include "framework/services/PrintTarget.h"

void PrintTarget::setPaper(DEVMODEA& dm, int lengthMm) {
  if (lengthMm >= 1 && lengthMm <= 250) {
    dm.dmFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    dm.dmPaperSize = DMPAPER_USER;
    dm.dmPaperLength = static_cast<short>(lengthMm * 10);
    dm.dmPaperWidth = 2150;
    return;
  }
  dm.dmFields = DM_PAPERSIZE;
  dm.dmPaperSize = DMPAPER_LETTER;
}
