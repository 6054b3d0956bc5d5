#pragma once

#include "framework/core/BitMap.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// The operations every laboratory plug-in exports, each under its ordinal
// (the .def files); the main program binds them by ordinal only, so the
// types below are the whole contract between the program and a plug-in.
// Objects handed in stay the caller's; what comes back is the caller's to
// copy and release before the plug-in is unloaded.
class KvoLab {
 public:
  static String kvoLabReport(String& text, Record& header, Record& detail);
  static String kvoLabReqFoot(Record& batch, Record& requisition);
  static String kvoLabReqReq(Record& requisition, Record& firstTest, Vue& tests);
  static String kvoLabReqHead(Record& batch, Record& requisition);
  static String kvoLabReqSign(Record& requisition);
  static BitMap kvoLabBitMap();
  static void kvoLabReconcile(Record& detail, Record& firstTest, Vue& tests);
};

namespace kvolab {

using ReportEntry = String (*)(String&, Record&, Record&);
using ReqFootEntry = String (*)(Record&, Record&);
using ReqReqEntry = String (*)(Record&, Record&, Vue&);
using ReqHeadEntry = String (*)(Record&, Record&);
using ReqSignEntry = String (*)(Record&);
using BitMapEntry = BitMap (*)();
using ReconcileEntry = void (*)(Record&, Record&, Vue&);

constexpr int kReport = 2;
constexpr int kReqFoot = 3;
constexpr int kReqReq = 4;
constexpr int kReqHead = 5;
constexpr int kReqSign = 6;
constexpr int kBitMap = 7;
constexpr int kReconcile = 8;

// Strings of the main program's table the plug-ins use.
constexpr int kLineEnd = 68;
constexpr int kStat = 91;
constexpr int kAddressSeparator = 131;
constexpr int kOntario = 135;
constexpr int kHcp = 138;

}  // namespace kvolab
