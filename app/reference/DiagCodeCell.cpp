/*
 * Checks a typed diagnostic code against the code table before the grid keeps it.
 */
#include "app/reference/DiagCodeCell.h"

#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/core/Window.h"
#include "framework/data/Vue.h"

namespace {

constexpr int kShortDiagWidth = 3;
constexpr const char* kDiagDecimals = ".00";

}  // namespace

int checkDiagCodeCell(Window* diagCell, Vue& diagCodes, Window* grid, int diagField) {
  if (!diagCell) return 1;
  String code = diagCell->getWindowText();
  if (!code.length()) return 1;
  // Codes of up to three characters get the decimals; longer ones are sought as typed.
  if (code.length() <= kShortDiagWidth) {
    code.pad(kShortDiagWidth);
    code += String(kDiagDecimals);
  }
  int found = 0;
  diagCodes.seek(code, found);
  if (found) return 1;
  // The cell is emptied even when no grid is there to report the error.
  diagCell->setWindowText("");
  if (grid) {
    Record row = grid->getRecord();
    grid->doSaveRecordReport(row, vcRelated, diagField);
  }
  return 0;
}
