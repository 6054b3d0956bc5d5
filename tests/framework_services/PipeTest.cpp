#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/services/Comm.h"
#include "framework/services/Pipe.h"
#include "tests/framework_services/AppWindow.h"
#include "tests/framework_services/ChannelListener.h"
#include "tests/framework_services/PipeServer.h"

namespace {

// The echo server in a child process of this executable.
class EchoChild {
 public:
  EchoChild() {
    std::string tag = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
    pipeName = "\\\\.\\pipe\\kvo-streams-" + tag;
    std::string eventName = "kvo-streams-ready-" + tag;
    ready = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    std::string line = pipeServerCommandLine(pipeName, eventName);
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) &&
              WaitForSingleObject(ready, 20000) == WAIT_OBJECT_0;
  }
  EchoChild(const EchoChild&) = delete;
  EchoChild& operator=(const EchoChild&) = delete;
  ~EchoChild() {
    if (pi.hProcess) {
      if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 9);
      CloseHandle(pi.hProcess);
      CloseHandle(pi.hThread);
    }
    if (ready) CloseHandle(ready);
  }

  DWORD exitCode() {
    DWORD code = 99;
    if (WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    return code;
  }

  std::string pipeName;
  bool started = false;

 private:
  static inline int serial = 0;
  HANDLE ready = nullptr;
  PROCESS_INFORMATION pi{};
};

int openPipe(Comm& c, int mode, const std::string& name, CompressionType type) {
  String n(name.c_str());
  c.open(mode, n, 200, type);
  String none;
  return c.device(Comm::pipeDevice, 0, 'N', 0, 0, 'N', 0, none, none, none, none, 0, 0, none);
}

}  // namespace

TEST(PipeTest, LoopbackBetweenTwoProcesses) {
  AppWindow window;
  EchoChild child;
  ASSERT_TRUE(child.started);

  // The named stream opens the pipe; reading starts with the stream that
  // attaches to it.
  Comm writer;
  ASSERT_EQ(openPipe(writer, 1, child.pipeName, compressRunLength), 1);
  EXPECT_NE(Pipe::hPipe, nullptr);
  Comm reader;
  ChannelListener l;
  l.listenTo(reader);
  ASSERT_EQ(openPipe(reader, 0, "", compressRunLength), 1);
  EXPECT_EQ(Pipe::pCurrent, reader.pStream);

  // Packed on the way out, echoed as it is, unpacked on the way in.
  std::string text = "HEAD" + std::string(600, ' ') + "TAIL";
  String s(text.c_str());
  writer.write(s, 1);
  ASSERT_TRUE(AppWindow::pumpUntil([&] { return l.received.size() >= text.size(); }));
  EXPECT_EQ(l.received, text);

  l.received.clear();
  String more("second block");
  writer.write(more, 1);
  ASSERT_TRUE(AppWindow::pumpUntil([&] { return l.received == "second block"; }));

  // The attached stream has no name: closing it leaves the pipe open.
  reader.close();
  EXPECT_NE(Pipe::hPipe, nullptr);
  String quit("quit");
  // A fresh attached channel without packing says goodbye; the server's end
  // then goes away, which fails the read under way once.
  Comm plain;
  ChannelListener p;
  p.listenTo(plain);
  ASSERT_EQ(openPipe(plain, 2, "", compressNone), 1);
  plain.write(quit, 1);
  EXPECT_EQ(child.exitCode(), 0u);
  ASSERT_TRUE(AppWindow::pumpUntil([&] { return p.count(evCommError) > 0; }));
  for (int i = 0; i < 5; ++i) AppWindow::step();
  EXPECT_EQ(p.count(evCommError), 1);
  writer.close();
  EXPECT_EQ(Pipe::hPipe, nullptr);
}

TEST(PipeTest, MissingPipeFailsTheChannel) {
  AppWindow window;
  Comm c;
  ChannelListener l;
  l.listenTo(c);
  EXPECT_EQ(openPipe(c, 2, "\\\\.\\pipe\\kvo-streams-nobody-listens", compressNone), 0);
  EXPECT_EQ(l.kinds, (std::vector<int>{evCommError}));
  EXPECT_EQ(Pipe::hPipe, nullptr);
  // Without a pipe, a stream without a name has nothing to attach to.
  Comm attach;
  EXPECT_EQ(openPipe(attach, 0, "", compressNone), 0);
}
