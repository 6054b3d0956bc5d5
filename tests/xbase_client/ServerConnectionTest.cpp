/*
 * Checks on plain text, with no server needed, how settings are picked out of a connection string
 * and when an unencrypted connection calls for a warning.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/xbase-client/ServerConnection.h"

TEST(ServerConnectionText, TheHostAndSslModeAreReadFromTheText) {
  // Names are matched whatever their case, blanks around a name or value are dropped, and braces
  // are taken off: " Server = dbhost " gives dbhost.
  const std::string text = "Driver={PostgreSQL ANSI}; Server = dbhost ;Port=5432;Database=practice;Uid=kvo;SSLmode=verify-full;";
  EXPECT_EQ(xclient::hostOf(text), "dbhost");
  EXPECT_EQ(xclient::sslModeOf(text), "verify-full");
  EXPECT_EQ(xclient::sslModeOf("Server=dbhost;sslmode=require"), "require");
  EXPECT_EQ(xclient::valueOf(text, "driver"), "PostgreSQL ANSI");
  EXPECT_EQ(xclient::valueOf(text, "Password"), "");
  EXPECT_EQ(xclient::hostOf("Driver={PostgreSQL ANSI};Host=10.0.0.7;"), "10.0.0.7");
  EXPECT_EQ(xclient::sslModeOf("DSN=NoSuchDataSourceHere;"), "") << "a data source that says nothing";
}

TEST(ServerConnectionText, AnUnencryptedLineToAnotherMachineIsWarnedOf) {
  // An empty host leaves the address to decide, and with both empty nothing is warned of.
  const struct {
    const char* host;
    const char* address;
    bool encrypted;
    bool warned;
  } cases[] = {
      {"dbhost", "192.168.1.5", false, true},
      {"", "192.168.1.5", false, true},
      {"dbhost", "192.168.1.5", true, false},
      {"localhost", "127.0.0.1", false, false},
      {"", "::1", false, false},
      {"", "", false, false},
  };
  for (const auto& c : cases) {
    const std::string warning = xclient::unencryptedWarning(c.host, c.address, c.encrypted);
    EXPECT_EQ(!warning.empty(), c.warned) << c.host << " " << c.address;
    if (c.warned) {
      // The warning names the host where one was given and the address otherwise.
      EXPECT_NE(warning.find(*c.host ? c.host : c.address), std::string::npos) << warning;
      EXPECT_NE(warning.find("sslmode=verify-full"), std::string::npos) << warning;
    }
  }
  for (const char* host : {"", "localhost", "LOCALHOST", "127.0.0.1", "127.1.2.3", "::1", "FRONTDESK"})
    EXPECT_TRUE(xclient::isThisMachine(host, "frontdesk")) << host;
  for (const char* host : {"dbhost", "192.168.1.5", "10.127.0.1"})
    EXPECT_FALSE(xclient::isThisMachine(host, "frontdesk")) << host;
}
