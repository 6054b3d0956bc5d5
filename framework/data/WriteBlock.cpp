#include "framework/data/WriteBlock.h"

#include "framework/data/CodeBase.h"
#include "framework/data/ServerReconnect.h"

namespace {

WriteBlock* pOpen = nullptr;
long rowsWritten = 0;
WriteBlock::EndAnswer endAnswer = nullptr;

}  // namespace

WriteBlock::~WriteBlock() { end(); }

int WriteBlock::begin() {
  if (isBegun) return 1;
  if (pOpen) return 0;
  int code = CodeBase::code4beginBlock();
  while (code == CodeBase::codeServerLost && ServerReconnect::recover()) code = CodeBase::code4beginBlock();
  if (code != CodeBase::codeSuccess) return 0;
  pOpen = this;
  isBegun = 1;
  rowsWritten = 0;
  return 1;
}

// A commit whose answer was lost with the connection counts as lost: the
// server rolls back what it had not committed, and the pass does the rows
// again rather than count rows that may be missing.
int WriteBlock::end() {
  if (!isBegun) return 1;
  isBegun = 0;
  pOpen = nullptr;
  endedRows = rowsWritten;
  const int code = CodeBase::code4endBlock();
  if (code == CodeBase::codeServerLost) ServerReconnect::recover();
  if (endAnswer) return endAnswer();
  return code == CodeBase::codeSuccess;
}

long WriteBlock::rows() const { return isBegun ? rowsWritten : endedRows; }

WriteBlock::EndAnswer WriteBlock::setEndAnswer(EndAnswer answer) {
  const EndAnswer previous = endAnswer;
  endAnswer = answer;
  return previous;
}

void WriteBlock::noteRow() {
  if (pOpen) ++rowsWritten;
}
