/*
 * Opens a Comm channel on the printer device and checks what arrives at the print target: fonts,
 * pages, line positions, and the start and end of the job. Printer gets its target from
 * captureTarget, which sets it up from the global script and leaves a pointer in capture for the
 * test to inspect. Font settings come from an INI file in a temporary folder, so a test writes
 * them and fills in the script before it opens the channel. The last test needs no channel and
 * checks the paper fields directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/IniFile.h"
#include "framework/services/CapturePrintTarget.h"
#include "framework/services/Comm.h"
#include "framework/services/Printer.h"
#include "tests/framework_services/ChannelListener.h"
#include "tests/framework_services/TempFolder.h"

namespace {

// Points at the target made last and is null until a channel asks for one. The tests read it only
// while their Comm is still in scope.
CapturePrintTarget* capture = nullptr;

// What the next capture target is told to do.
struct Script {
  bool printerExists = true;
  bool cancelDialog = false;
  bool failStartDoc = false;
} script;

// Copies the script at the moment of creation: a flag changed after the channel is open has no
// effect on that target.
PrintTarget* captureTarget() {
  capture = new CapturePrintTarget();
  capture->printerExists = script.printerExists;
  capture->cancelDialog = script.cancelDialog;
  capture->failStartDoc = script.failStartDoc;
  return capture;
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The script is global, so a flag set by one test would otherwise still hold in the next.
    script = Script();
    capture = nullptr;
    Printer::setTargetFactory(&captureTarget);
    ini = dir.file("KVO.INI");
    IniFile::setPath(String(ini.c_str()));
  }
  // The factory and the INI path are static and would outlast the test, leaving later tests with
  // this fixture's target and a path into its temporary folder.
  void TearDown() override {
    Printer::setTargetFactory(nullptr);
    IniFile::setPath(String(""));
  }

  void setting(const char* section, const char* key, const char* value) {
    WritePrivateProfileStringA(section, key, value, ini.c_str());
  }

  // The channel opens in two steps, and the result is that of the second, device(): 1 for success,
  // 0 for failure. The listener is attached between them so that it hears an error raised while
  // the device is being opened.
  int openPrinter(Comm& c, const char* deviceText = "Capture,winspool,FILE:", int setup = 0, int paper = 0) {
    String name("");
    c.open(1, name, 200, compressNone);
    listener.listenTo(c);
    String none;
    String device(deviceText);
    return c.device(Comm::printerDevice, 0, 'N', 0, 0, 'N', 0, none, none, none, none, setup, paper, device);
  }

  static void send(Comm& c, const std::string& text) {
    String s(text.c_str());
    c.write(s, 1);
  }

  static std::vector<std::string> texts(const std::vector<CapturePrintTarget::Line>& page) {
    std::vector<std::string> out;
    for (const auto& line : page) out.push_back(line.text);
    return out;
  }

  TempFolder dir;
  std::string ini;
  ChannelListener listener;
};

}  // namespace

TEST_F(PrinterTest, DefaultFontsGiveTheLinesPerPage) {
  Comm c;
  ASSERT_EQ(openPrinter(c, "Capture,winspool,FILE:", 0, 250), 1);
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->printer, "Capture");
  EXPECT_EQ(capture->setups, (std::vector<std::string>{"paper 250"}));
  ASSERT_FALSE(capture->fonts.empty());
  const LOGFONTA& f = capture->fonts.back();
  EXPECT_EQ(f.lfHeight, -144);
  EXPECT_EQ(f.lfWeight, 400);
  EXPECT_EQ(f.lfOutPrecision, 2);
  EXPECT_EQ(f.lfClipPrecision, 1);
  EXPECT_EQ(f.lfPitchAndFamily, 49);
  EXPECT_STREQ(f.lfFaceName, "Courier 20cpi");
  // 279 mm, 144 twips a line, divisor 180: 107 less 3.
  EXPECT_EQ(c.getData(111), 104);
  // The paper asked for was 250, yet 279 is read back, and it is this height that the line count
  // is worked out from.
  EXPECT_EQ(c.getData(114), 279);
  EXPECT_EQ(capture->documents, (std::vector<std::string>{"KVO Report: Untitled"}));
}

TEST_F(PrinterTest, TextWithFormFeedsAndFontSwitches) {
  setting("Kvo Font Compress", "FaceName", "Courier 17cpi");
  setting("Kvo Font Compress", "Height", "-8");
  Comm c;
  ASSERT_EQ(openPrinter(c), 1);
  // The literal is split after \x12 because the b of "big" is a hexadecimal digit and would be
  // taken into the escape.
  send(c, "first\r\nsecond\r\n\fnext \x0Fsmall\r\n\x12" "big\r\nunended");
  // Nothing of a line is drawn before its end.
  ASSERT_EQ(capture->pages.size(), 2u);
  // These are "next small" and "big"; "unended" is still pending and is drawn only by close().
  EXPECT_EQ(capture->pages[1].size(), 2u);
  c.close();
  ASSERT_EQ(capture->pages.size(), 2u);
  const auto& one = capture->pages[0];
  const auto& two = capture->pages[1];
  EXPECT_EQ(texts(one), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(one[0].y, 0);
  EXPECT_EQ(one[1].y, -144);
  // SI in the middle of a line switches the font of the whole pending line.
  EXPECT_EQ(texts(two), (std::vector<std::string>{"next small", "big", "unended"}));
  EXPECT_EQ(two[0].face, "Courier 17cpi");
  EXPECT_EQ(two[0].y, 0);
  EXPECT_EQ(two[1].face, "Courier 20cpi");
  // The line in the small font moves the next one down by 144 as well, the same step as between
  // two lines in the normal font.
  EXPECT_EQ(two[1].y, -144);
  EXPECT_EQ(two[2].y, -288);
  EXPECT_EQ(capture->pagesEnded, 2);
  EXPECT_EQ(capture->docsEnded, 1);
  EXPECT_FALSE(capture->hasDc());
}

TEST_F(PrinterTest, LineNumberNStillFitsAndItsEndStartsAPage) {
  // 2,790,000 / (144 x 6458) gives 3 lines per page: lines 0 to 3.
  setting("Kvo Font Normal", "PageAdjust", "6458");
  // 6458 is the last divisor that still gives 3: the product is 929,952 and the quotient 3.0001,
  // while 6459 would give 2.9997 and so 2.
  Comm c;
  ASSERT_EQ(openPrinter(c), 1);
  EXPECT_EQ(c.getData(111), 3);
  send(c, "a\r\nb\r\nc\r\nd\r\ne\r\n");
  ASSERT_EQ(capture->pages.size(), 2u);
  EXPECT_EQ(texts(capture->pages[0]), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(texts(capture->pages[1]), (std::vector<std::string>{"e"}));
}

TEST_F(PrinterTest, ZeroDivisorMakesEveryLineAPage) {
  setting("Kvo Font Normal", "PageAdjust", "0");
  Comm c;
  ASSERT_EQ(openPrinter(c), 1);
  EXPECT_EQ(c.getData(111), 0);
  // A carriage return alone ends a line. Opening gives one page and each of the three line ends
  // starts another, so there are four, the last one empty.
  send(c, "a\rb\rc\r");
  EXPECT_EQ(capture->pages.size(), 4u);
}

TEST_F(PrinterTest, CancelledSetupDialogLeavesTheChannelClosed) {
  script.cancelDialog = true;
  Comm c;
  EXPECT_EQ(openPrinter(c, "Capture,winspool,FILE:", 1, 200), 0);
  EXPECT_TRUE(listener.kinds.empty());
  // With the dialog asked for, the target is told "prompt 0" and the paper length of 200 does not
  // reach it. No error event is raised and no document is started.
  EXPECT_EQ(capture->setups, (std::vector<std::string>{"prompt 0"}));
  EXPECT_TRUE(capture->documents.empty());
}

TEST_F(PrinterTest, MissingPrinterOrFailedJobFailsWithThePrinterMessage) {
  // The first pass has no printer, the second has a printer whose job cannot start; both must look
  // the same to the listener.
  for (bool noPrinter : {true, false}) {
    script.printerExists = !noPrinter;
    script.failStartDoc = !noPrinter;
    Comm c;
    // The listener belongs to the fixture and would still hold the event of the first pass.
    listener.kinds.clear();
    EXPECT_EQ(openPrinter(c), 0);
    EXPECT_EQ(listener.kinds, (std::vector<int>{evCommError}));
    EXPECT_STREQ(c.getErrorMessage().pText(), "ERROR: General printer device problem");
  }
}

TEST_F(PrinterTest, UnknownWindowsPrinterFailsWithoutHanging) {
  // Takes away the factory set in SetUp, so this open does not end at a capture target.
  Printer::setTargetFactory(nullptr);
  Comm c;
  EXPECT_EQ(openPrinter(c, "KvoNoSuchPrinter,winspool,LPT9:", 0, 0), 0);
  EXPECT_EQ(listener.kinds, (std::vector<int>{evCommError}));
  EXPECT_STREQ(c.getErrorMessage().pText(), "ERROR: General printer device problem");
}

TEST(PrintTargetTest, PaperLength) {
  struct Case {
    int length;
    DWORD fields;
    short size, paperLength, width;
  };
  // DEVMODE counts in tenths of a millimetre, so 250 becomes 2500 and 1 becomes 10. Lengths 1 and
  // 250 give a user-defined size with a fixed width; 0 and 251 fall outside and give Letter, with
  // only the paper size flagged as set.
  const std::vector<Case> cases = {
      {250, DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, DMPAPER_USER, 2500, 2150},
      {1, DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, DMPAPER_USER, 10, 2150},
      {251, DM_PAPERSIZE, DMPAPER_LETTER, 0, 0},
      {0, DM_PAPERSIZE, DMPAPER_LETTER, 0, 0},
  };
  for (const Case& c : cases) {
    // Starts out zeroed, so the Letter cases also show that length and width were not written.
    DEVMODEA dm{};
    PrintTarget::setPaper(dm, c.length);
    EXPECT_EQ(dm.dmFields, c.fields) << c.length;
    EXPECT_EQ(dm.dmPaperSize, c.size) << c.length;
    EXPECT_EQ(dm.dmPaperLength, c.paperLength) << c.length;
    EXPECT_EQ(dm.dmPaperWidth, c.width) << c.length;
  }
}
