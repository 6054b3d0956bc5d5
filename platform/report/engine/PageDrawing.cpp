/*
 * Builds the page font and draws text lines with it; the caller selects the font into the DC and
 * deletes it later.
 */
#include "platform/report/engine/PageDrawing.h"

namespace kvo::report {

HFONT createPageFont(int cellWidth, int cellHeight) {
  LOGFONTA lf{};
  // A negative height asks GDI for the character height without internal leading. A zero width
  // would let GDI choose one, hence the minimum of 1.
  lf.lfHeight = -(cellHeight > 1 ? cellHeight : 1);
  lf.lfWidth = cellWidth > 1 ? cellWidth : 1;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpynA(lf.lfFaceName, "Courier New", LF_FACESIZE);
  return CreateFontIndirectA(&lf);
}

void drawPageLines(HDC dc, const std::vector<std::string>& lines, int x, int y, int lineHeight) {
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    size_t end = line.find_last_not_of(' ');
    // A blank line draws nothing but still takes its lineHeight, because y comes from i.
    if (end == std::string::npos) continue;
    TextOutA(dc, x, y + int(i) * lineHeight, line.c_str(), int(end + 1));
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

}  // namespace kvo::report
