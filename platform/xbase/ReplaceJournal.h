#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The new files of a table, written into one file beside the table before
// they replace the old ones (pack, memo compress). The journal is complete
// once its closing mark is written, after everything before it reached the
// disk, and it counts once the table file then carries the mark of being
// replaced: from there it is copied over the table's files, again after a
// crash if need be, until that has been done once to the end. A journal
// without the table's mark is a leftover of a crash and is dropped.
//
// The files are replaced by copying into them rather than by renaming, so
// that the table's files stay the ones other processes have open and hold
// their byte-range locks on.
namespace xbase {

class ReplaceJournal {
 public:
  enum Kind : std::uint8_t { dbfImage = 0, memoImage = 1, indexImage = 2 };
  struct Image {
    Kind kind;
    const std::vector<unsigned char>* pBytes;  // for write
    std::vector<unsigned char> bytes;          // from read
  };

  // The journal of the table at `basePath` (directory and name, no extension).
  static std::string pathFor(const std::string& basePath);
  // Creates the journal, writes and flushes the images, then the closing mark.
  static int write(const std::string& path, const std::vector<Image>& images);
  // The images of a complete journal; eDamaged when it is incomplete or not
  // a journal, eOpen when there is none.
  static int read(const std::string& path, std::vector<Image>& images);
};

}  // namespace xbase
