/*
 * Drives Comm over real files in a temporary folder: open() sets mode, name, block size and
 * packing, device() then creates the stream and answers 1 or 0. After that the tests call poll()
 * on the stream themselves, so that the output counters and the logged events can be checked after
 * each step. Written files are closed before their contents are compared, because output may still
 * be pending until then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/Comm.h"
#include "framework/services/File.h"
#include "tests/framework_services/ChannelListener.h"
#include "tests/framework_services/TempFolder.h"

namespace {

// Picks the file device, for which the tests leave the remaining settings at zero, 'N' or empty.
// It is separate from openFile so that a listener can be attached between open() and device(), and
// so that a closed channel can be started again.
int deviceFile(Comm& c) {
  String none;
  return c.device(Comm::fileDevice, 0, 'N', 0, 0, 'N', 0, none, none, none, none, 0, 0, none);
}

int openFile(Comm& c, int mode, const std::string& path, int blockSize = 200,
             CompressionType type = compressNone) {
  String name(path.c_str());
  c.open(mode, name, blockSize, type);
  return deviceFile(c);
}

}  // namespace

TEST(CommTest, ByteTwoFiftyFiveIsSentAsZero) {
  TempFolder dir;
  Comm c;
  ASSERT_EQ(openFile(c, 1, dir.file("z.dat")), 1);
  // The literal is split because a hex escape takes every hex digit after it: "\xFFB" would be
  // read as one escape.
  String text("A\xFF" "B\xFF");
  c.write(text, 1);
  c.close();
  EXPECT_EQ(TempFolder::contents(dir.file("z.dat")), std::string("A\0B\0", 4));
}

TEST(CommTest, PendingOutputGoesOneBlockPerPollAndAllOfItAtClose) {
  TempFolder dir;
  Comm c;
  ASSERT_EQ(openFile(c, 1, dir.file("o.dat")), 1);
  ChannelListener l;
  l.listenTo(c);
  std::string text(450, 'x');
  String s(text.c_str());
  EXPECT_EQ(c.write(s, 0), 450);
  EXPECT_EQ(c.outputLength, 450);
  // With blocks of 200, the 450 characters go out as 200, 200 and 50. The third poll empties the
  // buffer, and the write event comes with the fourth, which finds nothing left to send.
  c.pStream->poll();
  EXPECT_EQ(c.outputWritten, 200);
  c.pStream->poll();
  EXPECT_EQ(c.outputWritten, 400);
  EXPECT_EQ(l.count(evCommWrite), 0);
  c.pStream->poll();
  EXPECT_EQ(c.outputLength, 0);
  c.pStream->poll();
  EXPECT_EQ(l.count(evCommWrite), 1);

  String rest(std::string(300, 'y').c_str());
  c.write(rest, 0);
  // No poll follows the write, so close() itself has to send the 300 characters, more than one
  // block.
  c.close();
  EXPECT_EQ(TempFolder::contents(dir.file("o.dat")), text + std::string(300, 'y'));
}

TEST(CommTest, CloseDropsTheOwnersListeners) {
  TempFolder dir;
  Comm c;
  ASSERT_EQ(openFile(c, 2, dir.file("l.dat")), 1);
  ChannelListener l;
  l.listenTo(c);
  c.close();
  ASSERT_EQ(deviceFile(c), 1);
  c.pStream->poll();
  EXPECT_TRUE(l.kinds.empty());
}

TEST(CommTest, FileThatCannotBeCreatedFailsWithoutEvent) {
  TempFolder dir;
  struct Case {
    std::string path;
  };
  const std::vector<Case> cases = {{dir.file("missing\\x.dat")}, {dir.file("..\\x.dat")}, {dir.file("NUL")},
                                   {dir.file("com1.txt")}};
  for (const Case& c : cases) {
    Comm channel;
    ChannelListener l;
    String name(c.path.c_str());
    channel.open(1, name, 200, compressNone);
    // Attached before device() is called, so an event raised by the failed creation would be
    // logged. The cases are a missing folder, a path through the parent folder, and the reserved
    // device names NUL and COM1, the latter with an extension.
    l.listenTo(channel);
    EXPECT_EQ(deviceFile(channel), 0) << c.path;
    EXPECT_TRUE(l.kinds.empty()) << c.path;
    EXPECT_EQ(channel.isOpen(), 0) << c.path;
  }
}

TEST(CommTest, MissingInputFileRaisesErrorAndCloses) {
  TempFolder dir;
  Comm c;
  String name(dir.file("absent.dat").c_str());
  c.open(0, name, 200, compressNone);
  ChannelListener l;
  l.listenTo(c);
  // Unlike a file that cannot be created, a missing input file is reported by an event, raised
  // before device() returns.
  EXPECT_EQ(deviceFile(c), 0);
  EXPECT_EQ(l.kinds, (std::vector<int>{evCommError}));
  EXPECT_EQ(c.channelOpen, 0);
  EXPECT_STREQ(c.getErrorMessage().pText(), "ERROR: General file I/O problem");
}

TEST(CommTest, ReadDeliversPackedFileUnpacked) {
  TempFolder dir;
  std::string data = "head" + std::string(500, ' ') + "tail";
  {
    Comm out;
    ASSERT_EQ(openFile(out, 1, dir.file("p.dat"), 200, compressRunLength), 1);
    String s(data.c_str());
    out.write(s, 1);
    out.close();
  }
  Comm in;
  ASSERT_EQ(openFile(in, 0, dir.file("p.dat"), 200, compressRunLength), 1);
  ChannelListener l;
  l.listenTo(in);
  // One poll has to deliver all 508 characters although the block size is 200.
  in.pStream->poll();
  EXPECT_EQ(l.received, data);
}

TEST(CommTest, CopyStopsAfterAShortRead) {
  TempFolder dir;
  std::string data;
  for (int i = 0; i < 250; ++i) data += static_cast<char>('a' + i % 26);
  TempFolder::store(dir.file("src.dat"), data);
  Comm source;
  ASSERT_EQ(openFile(source, 0, dir.file("src.dat"), 100), 1);
  Comm target;
  ASSERT_EQ(openFile(target, 1, dir.file("dst.dat"), 100), 1);
  ChannelListener l;
  l.listenTo(target);
  ASSERT_EQ(target.copy(&source, 1), 1);
  // Polling the source drives the copy, while the events go to the target's listener. 250 bytes in
  // blocks of 100 arrive as 100, 100 and 50, three data events, and then the done event; the limit
  // of five polls keeps a stuck copy from looping forever.
  for (int i = 0; i < 5 && target.channelOpen; ++i) source.pStream->poll();
  EXPECT_EQ(l.kinds, (std::vector<int>{evCommCopyData, evCommCopyData, evCommCopyData, evCommCopyDone}));
  EXPECT_EQ(target.channelOpen, 0);
  EXPECT_EQ(TempFolder::contents(dir.file("dst.dat")), data);
  // The closed copy no longer takes the source's data.
  source.pStream->poll();
  EXPECT_EQ(l.kinds.size(), 4u);
}

TEST(CommTest, CopyNeedsBothStreams) {
  Comm a;
  Comm b;
  EXPECT_EQ(a.copy(&b, 0), 0);
}
