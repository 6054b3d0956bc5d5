#pragma once

// The command ids of the main frame's menu, accelerators, tool bar and side
// bar. Other parts of the program send them to the main frame's command handler.
namespace cmd {

// File menu.
constexpr int kLogOn = 11;
constexpr int kCalendar = 12;
constexpr int kLookUp = 13;
constexpr int kMohBatch = 14;
constexpr int kPrint = 15;
constexpr int kFirstRecord = 11001;
constexpr int kPriorRecord = 11002;
constexpr int kNextRecord = 11003;
constexpr int kLastRecord = 11004;
constexpr int kZoom = 11005;
constexpr int kExit = 11301;

// Edit menu.
constexpr int kMailMerge = 21;
constexpr int kRefresh = 22;
constexpr int kCardReader = 23;
constexpr int kDateTimeStamp = 24;
constexpr int kCopy = 11101;
constexpr int kClear = 11102;
constexpr int kCut = 11103;
constexpr int kPaste = 11104;
constexpr int kUndo = 11105;
constexpr int kOk = 11106;
constexpr int kCancel = 11107;
constexpr int kSaveRecord = 11108;
constexpr int kAddRecord = 11109;
constexpr int kDeleteRecord = 11110;
constexpr int kCopyRecord = 11111;
constexpr int kMultiItems = 11112;
constexpr int kAddIncompletes = 11113;
constexpr int kCorrectRecord = 11114;
constexpr int kArchiveRecord = 11115;
constexpr int kSendRecord = 11116;
constexpr int kCppRecord = 11117;
constexpr int kPutDefault = 11118;
constexpr int kFindRecord = 11119;

// View menu: View1 to View14.
constexpr int kView1 = 31;
constexpr int kView13 = 43;
constexpr int kView14 = 44;

// Options menu.
constexpr int kToolBar = 51;
constexpr int kStatusBar = 52;
constexpr int kSideBar = 53;
constexpr int kEditButtons = 54;
constexpr int kFileButtons = 55;
// Shift+F6: the focus into the side bar and back to the document.
constexpr int kSideBarFocus = 56;

// Help menu and the F1 key.
constexpr int kHelpContents = 61;
constexpr int kHelpSearch = 62;
constexpr int kHelpOnHelp = 63;
constexpr int kAbout = 64;
constexpr int kContextHelp = 65;

// Sent by the card reader when a card was read.
constexpr int kCardRead = 100;

// Lists sub-menu.
constexpr int kListCpp = 111;
constexpr int kListPatient = 112;
constexpr int kListBilling = 113;
constexpr int kListLaboratory = 114;
constexpr int kListPharmacy = 115;
constexpr int kListEncounter = 116;
constexpr int kListSchedule = 117;
constexpr int kListMail = 118;
constexpr int kListFinancial = 119;
constexpr int kListPayment = 120;
constexpr int kListReportQuery = 121;
constexpr int kListSetup = 122;
constexpr int kArchiveStaleClaims = 123;
constexpr int kUpdateFeeCodes = 124;
constexpr int kUndoBatchRa = 125;
constexpr int kPrepareRaDisk = 126;
constexpr int kSupport = 127;
constexpr int kIndexAll = 128;

// Add sub-menu.
constexpr int kAddPatient = 131;
constexpr int kAddBilling = 132;
constexpr int kAddLaboratory = 133;
constexpr int kAddPharmacy = 134;
constexpr int kAddEncounter = 135;
constexpr int kAddSchedule = 136;
constexpr int kAddMail = 137;
constexpr int kAddPayment = 138;

// Transmit sub-menu.
constexpr int kTransmitStart = 141;
constexpr int kTransmitStop = 142;
constexpr int kTransmitClear = 143;
constexpr int kUpgradeDownload = 151;
constexpr int kUpgradeDatabase = 152;

// Window menu (carried out by the framework's frame).
constexpr int kWindowCascade = 11201;
constexpr int kWindowIconArrange = 11202;
constexpr int kWindowNext = 11203;
constexpr int kWindowCloseActive = 11206;
constexpr int kWindowCloseAll = 11207;

}  // namespace cmd
