#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tools/netdrive/NetDrive.h"

namespace {

// Notes every call the utility makes of the network.
class RecordingNet : public netdrive::NetApi {
 public:
  struct Added {
    DWORD type;
    std::string local;
    std::string remote;
    bool hasComment;
    bool hasProvider;
    std::string user;
    std::string password;
    DWORD flags;
  };
  std::vector<Added> added;
  std::vector<std::string> cancelled;
  std::vector<DWORD> cancelFlags;
  std::vector<BOOL> forced;
  int beeps = 0;
  DWORD answer = NO_ERROR;

  DWORD addConnection(NETRESOURCEA& r, const char* password, const char* user, DWORD flags) override {
    added.push_back({r.dwType, r.lpLocalName ? r.lpLocalName : "", r.lpRemoteName ? r.lpRemoteName : "",
                     r.lpComment != nullptr, r.lpProvider != nullptr, user, password, flags});
    EXPECT_EQ(r.dwScope, 0u);
    EXPECT_EQ(r.dwDisplayType, 0u);
    EXPECT_EQ(r.dwUsage, 0u);
    return answer;
  }
  DWORD cancelConnection(const char* name, DWORD flags, BOOL force) override {
    cancelled.push_back(name);
    cancelFlags.push_back(flags);
    forced.push_back(force);
    return answer;
  }
  void beep() override { ++beeps; }
};

auto noInput = [](std::string&) { return false; };

void run(const char* commandLine, RecordingNet& net,
         const std::function<bool(std::string&)>& input = noInput) {
  netdrive::mapNetworkDrive(netdrive::commandWords(commandLine), net, input);
}

}  // namespace

TEST(NetDrive, TheCommandLineSplitsAtRunsOfBlanksAfterTheProgramsName) {
  using W = std::vector<std::string>;
  EXPECT_EQ(netdrive::commandWords("KVOLOG01.EXE"), W{});
  EXPECT_EQ(netdrive::commandWords("\"C:\\Program Files\\KVO\\KVOLOG01.EXE\"   Z:  \\\\KVOSRV\\KVODR00$ u p "),
            (W{"Z:", "\\\\KVOSRV\\KVODR00$", "u", "p"}));
  EXPECT_EQ(netdrive::commandWords("KVOLOG01.EXE Z:"), W{"Z:"});
  EXPECT_EQ(netdrive::commandWords(nullptr), W{});
}

// Four words map the share with the user and password, remembered in the
// user's profile; a refused connection is ten beeps.
TEST(NetDrive, FourWordsMapTheShare) {
  for (DWORD answer : {static_cast<DWORD>(NO_ERROR), static_cast<DWORD>(ERROR_BAD_NETPATH)}) {
    RecordingNet net;
    net.answer = answer;
    run("KVOLOG01.EXE Z: \\\\KVOSRV\\KVODR00$ kvouser s3cret extra words", net);
    ASSERT_EQ(net.added.size(), 1u);
    const RecordingNet::Added& a = net.added[0];
    EXPECT_EQ(a.type, static_cast<DWORD>(RESOURCETYPE_DISK));
    EXPECT_EQ(a.local, "Z:");
    EXPECT_EQ(a.remote, "\\\\KVOSRV\\KVODR00$");
    EXPECT_FALSE(a.hasComment);
    EXPECT_FALSE(a.hasProvider);
    EXPECT_EQ(a.user, "kvouser");
    EXPECT_EQ(a.password, "s3cret");
    EXPECT_EQ(a.flags, static_cast<DWORD>(CONNECT_UPDATE_PROFILE));
    EXPECT_EQ(net.beeps, answer == NO_ERROR ? 0 : 10);
  }
}

// One word removes the drive's mapping, even with open files, and says
// nothing when there was none.
TEST(NetDrive, OneWordRemovesTheMappingSilently) {
  for (DWORD answer : {static_cast<DWORD>(NO_ERROR), static_cast<DWORD>(ERROR_NOT_CONNECTED)}) {
    RecordingNet net;
    net.answer = answer;
    run("KVOLOG01.EXE Z:", net);
    EXPECT_EQ(net.cancelled, std::vector<std::string>{"Z:"});
    EXPECT_EQ(net.cancelFlags, std::vector<DWORD>{CONNECT_UPDATE_PROFILE});
    EXPECT_EQ(net.forced, std::vector<BOOL>{TRUE});
    EXPECT_EQ(net.beeps, 0);
    EXPECT_TRUE(net.added.empty());
  }
}

// No word, or the drive and share without a user and password: ten beeps
// and nothing connected.
TEST(NetDrive, OtherWordCountsBeepTenTimes) {
  for (const char* line : {"KVOLOG01.EXE", "KVOLOG01.EXE Z: \\\\KVOSRV\\KVODR00$", "KVOLOG01.EXE Z: \\\\S\\X user"}) {
    RecordingNet net;
    run(line, net);
    EXPECT_EQ(net.beeps, 10) << line;
    EXPECT_TRUE(net.added.empty());
    EXPECT_TRUE(net.cancelled.empty());
  }
}

// A long path is mapped whole, never cut to another share; a word longer
// than a path can be is refused.
TEST(NetDrive, ALongShareIsMappedWhole) {
  const std::string share = "\\\\CENTRALSERVER.EXAMPLE.ON.CA\\KVODR00$\\PRACTICES\\" + std::string(60, 'P');
  RecordingNet net;
  run(("KVOLOG01.EXE Z: " + share + " kvouser pw").c_str(), net);
  ASSERT_EQ(net.added.size(), 1u);
  EXPECT_EQ(net.added[0].remote, share);
  RecordingNet tooLong;
  run(("KVOLOG01.EXE Z: \\\\S\\" + std::string(MAX_PATH, 'X') + " kvouser pw").c_str(), tooLong);
  EXPECT_TRUE(tooLong.added.empty());
  EXPECT_EQ(tooLong.beeps, 10);
}

// "*" as the password reads it from standard input, blanks and all; without
// input nothing is connected.
TEST(NetDrive, AStarPasswordIsReadFromStandardInput) {
  RecordingNet net;
  run("KVOLOG01.EXE Z: \\\\KVOSRV\\KVODR00$ kvouser *", net, [](std::string& line) {
    line = "pass word";
    return true;
  });
  ASSERT_EQ(net.added.size(), 1u);
  EXPECT_EQ(net.added[0].password, "pass word");
  RecordingNet none;
  run("KVOLOG01.EXE Z: \\\\KVOSRV\\KVODR00$ kvouser *", none);
  EXPECT_TRUE(none.added.empty());
  EXPECT_EQ(none.beeps, 10);
}

// The password line of standard input, without its line end; an input that
// ends before any line, or a line longer than a path, gives none.
TEST(NetDrive, ThePasswordIsTheFirstLineOfStandardInput) {
  struct Case {
    std::string input;
    bool read;
    std::string line;
  };
  const Case cases[] = {
      {"pass word\r\nnext\r\n", true, "pass word"},
      {"s3cret", true, "s3cret"},
      {"\n", true, ""},
      {"", false, ""},
      {std::string(MAX_PATH + 1, 'p') + "\n", false, ""},
  };
  const HANDLE previous = GetStdHandle(STD_INPUT_HANDLE);
  for (const Case& c : cases) {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    DWORD written = 0;
    if (!c.input.empty()) WriteFile(writeEnd, c.input.data(), static_cast<DWORD>(c.input.size()), &written, nullptr);
    CloseHandle(writeEnd);
    SetStdHandle(STD_INPUT_HANDLE, readEnd);
    std::string line = "before";
    EXPECT_EQ(netdrive::readStandardInputLine(line), c.read) << c.input.substr(0, 20);
    if (c.read) {
      EXPECT_EQ(line, c.line);
    }
    SetStdHandle(STD_INPUT_HANDLE, previous);
    CloseHandle(readEnd);
  }
}
