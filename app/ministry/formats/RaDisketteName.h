#pragma once

#include <functional>
#include <string>

// The names of remittance files moved by diskette.
namespace kvo::ministry {

// A remittance file's name: "P", one more character, the doctor's group or
// provider number (1 to 6 letters or digits), ".", an extension of 1 to 3
// letters or digits. Gives the doctor and the base (the name up to and with
// its "."); false for any other name, which is never used as a path.
bool readRaDisketteName(const std::string& name, std::string& doctor, std::string& base);

// The base with the first extension "001", "002", ... "999", "000" that
// isTaken refuses; false when all thousand are taken.
bool freeRaName(const std::string& base, const std::function<bool(const std::string&)>& isTaken, std::string& name);

// The drive of an answer: its first character when it is a letter, upper
// case, followed by ":"; empty for anything else.
std::string disketteDrive(const std::string& answer);

}  // namespace kvo::ministry
