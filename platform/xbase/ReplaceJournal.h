#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The new files of a table, written into one file beside the table before
// they replace the old ones (pack, memo compress). The journal counts only
// once its closing mark is written, after everything before it reached the
// disk: a journal without it is a leftover of a crash and is dropped; a
// complete one is copied over the table's files, again and again if need
// be, until that has been done once to the end.
//
// The files are replaced by copying into them rather than by renaming, so
// that the table's files stay the ones other processes have open and hold
// their byte-range locks on.
namespace xbase {

class ReplaceJournal {
 public:
  enum Kind : std::uint8_t { dbfPart = 0, memoPart = 1, indexPart = 2 };
  struct Part {
    Kind kind;
    const std::vector<unsigned char>* pBytes;  // for write
    std::vector<unsigned char> bytes;          // from read
  };

  // The journal of the table at `basePath` (directory and name, no extension).
  static std::string pathFor(const std::string& basePath);
  // Creates the journal, writes and flushes the parts, then the closing mark.
  static int write(const std::string& path, const std::vector<Part>& parts);
  // The parts of a complete journal; eDamaged when it is incomplete or not
  // a journal, eOpen when there is none.
  static int read(const std::string& path, std::vector<Part>& parts);
};

}  // namespace xbase
