#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Lines of the text files the Ministry sends back (remittance advice, EDT
// responses), taken off the front of a read buffer as blocks arrive. Each
// byte is looked at once, however long the file or its lines.
namespace kvo::ministry {

class ReceivedLines {
 public:
  void append(std::string_view block);
  // Takes the next line. A line ends at CR LF, LF or a lone CR; at the end
  // of the file (isAtEnd) a last line without an end is a line too, and the
  // end-of-file mark 0x1A is no text. Answers false when the buffer holds
  // no complete line: the partial line waits for the next block.
  bool take(bool isAtEnd, std::string& line);
  // Whether the line taken last had its end: a line end, or the end-of-file
  // mark after it. A last line without either was cut off in the transfer.
  bool wasLineEnded() const { return isLineEnded; }
  void clear();
  // Bytes received and not yet taken as lines.
  std::size_t waiting() const { return buffer.size() - start; }

 private:
  void compact();

  std::string buffer;
  // The first byte not taken, and how far the search for its end has gone.
  std::size_t start = 0;
  std::size_t scanned = 0;
  bool isLineEnded = true;
};

}  // namespace kvo::ministry
