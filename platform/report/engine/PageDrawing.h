#pragma once
// Draws one rendered page with a fixed-pitch font, for the preview window and the printer.
#include <windows.h>

#include <string>
#include <vector>

namespace kvo::report {

// A Courier New font whose cells are cellWidth by cellHeight device units.
HFONT createPageFont(int cellWidth, int cellHeight);

// Draws the page's lines from (x, y), one line every lineHeight units, in the font selected into dc.
void drawPageLines(HDC dc, const std::vector<std::string>& lines, int x, int y, int lineHeight);

}  // namespace kvo::report
