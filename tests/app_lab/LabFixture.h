#pragma once

#include <string>

#include "framework/core/Record.h"

// Requisitions in the requisition layout for the sending tests.
namespace labfixture {

// Dr. 123456 of group "0000" with laboratory 0's plug-in.
Record requisition(const char* key, const char* number, const char* plugin = "KVOL0");
// The second patient: a long name with a line break, an address with a
// tab, no birth date and no phone.
Record secondRequisition(const char* key, const char* number);
std::string fileText(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace labfixture
