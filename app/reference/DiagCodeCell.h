#pragma once

class Vue;
class Window;

// A diagnostic code typed into an item grid's cell: a short code such as
// "401" is looked up in its full form "401.00". 1 when the cell is blank or
// the code is known; otherwise the cell is emptied, the grid reports the
// unknown code on its row's field given, and 0.
int checkDiagCodeCell(Window* diagCell, Vue& diagCodes, Window* grid, int diagField);
