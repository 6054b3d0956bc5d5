#pragma once

#include <string>

// Lines of the text files the Ministry sends back (remittance advice, EDT
// responses), taken off the front of a read buffer as blocks arrive.
namespace kvo::ministry {

// Takes one line off the front of the buffer. A line ends at CR LF, LF or a
// lone CR; at the end of the file (isAtEnd) a last line without an end is a
// line too, and the end-of-file mark 0x1A is no text. Answers false when the
// buffer holds no complete line: the partial line waits for the next block.
bool takeReceivedLine(std::string& buffer, bool isAtEnd, std::string& line);

}  // namespace kvo::ministry
