#pragma once

#include "framework/core/Api.h"

// A block of a pass's writes (the rows of one step). In client/server mode
// the writes between begin and end reach the server in one transaction:
// all of them or none. A pass takes what the block wrote as done (its
// counts, its marks, the files it moves) only once end answers 1; when end
// answers 0 none of the block's writes is on the server, and the pass does
// them again or reports them as not written. Locks given back within the
// block stay held until it ends, so that no other workstation reads a row
// the block wrote before it is committed. Locally every write reaches the
// table files at once and end answers 1. One block is open at a time; a
// block left open is ended by its destructor.
class KVO_API WriteBlock {
 public:
  WriteBlock() = default;
  ~WriteBlock();
  WriteBlock(const WriteBlock&) = delete;
  WriteBlock& operator=(const WriteBlock&) = delete;

  // 1 when the block is open; 0 when another block is open already.
  int begin();
  // 1 when every write of the block is kept (or no block was open).
  int end();
  int isOpen() const { return isBegun; }
  // Rows written (flushed) in the block, open or ended.
  long rows() const;

  // Counts a row written by the data layer.
  static void noteRow();

  // Stands in for the server's answer to the end of every block (1 kept,
  // 0 lost), so that a test sees what a pass does with a lost block; null
  // for the engine's own. Answers the one it replaced.
  using EndAnswer = int (*)();
  static EndAnswer setEndAnswer(EndAnswer answer);

 private:
  int isBegun = 0;
  long endedRows = 0;
};
