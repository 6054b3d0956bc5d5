#pragma once

#include <windows.h>

#include <string>

// The path of name in this program's folder.
std::string besideProgram(const std::string& name);

// KVODATA from this program's folder with its arguments; answers its exit code.
DWORD runKvodata(const std::string& arguments);

// The client library KVOR6630.DLL loaded into this process and connected
// as the data layer connects it in client/server mode, under a server id
// of this process's own in KVO.INI beside the program, which goes again
// with the object.
class ClientLibrary {
 public:
  ClientLibrary() = default;
  ~ClientLibrary();
  ClientLibrary(const ClientLibrary&) = delete;
  ClientLibrary& operator=(const ClientLibrary&) = delete;

  // False with the reason when the library does not load or connect.
  bool connect(const std::string& connection, std::string& problem);

 private:
  HMODULE module = nullptr;
  std::string ini;
  std::string serverId;
};
