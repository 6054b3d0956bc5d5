#pragma once

// Written by kvo_write_columns from the catalogue; do not edit by hand.
// Table ids (tbl), column positions (col::<table>) and tag numbers
// (tag::<table>) of every catalogue table.

namespace tbl {
constexpr int kFeecode = 1;
constexpr int kDiagcode = 2;
constexpr int kSupercod = 3;
constexpr int kLabcode0 = 4;
constexpr int kReport = 5;
constexpr int kSetup = 6;
constexpr int kDoctor = 7;
constexpr int kPatient = 8;
constexpr int kClaim = 9;
constexpr int kService = 10;
constexpr int kRefer = 11;
constexpr int kHospital = 12;
constexpr int kProvince = 13;
constexpr int kMoney = 14;
constexpr int kVisit = 15;
constexpr int kMail = 16;
constexpr int kSchedule = 17;
constexpr int kSchednot = 18;
constexpr int kSchedgrp = 19;
constexpr int kDocthour = 20;
constexpr int kDoctbloc = 21;
constexpr int kAddress = 22;
constexpr int kPayment = 23;
constexpr int kPayxclai = 24;
constexpr int kLabreq = 25;
constexpr int kLabreqte = 26;
constexpr int kLabrepor = 27;
constexpr int kLabrepde = 28;
constexpr int kLabreqxr = 29;
constexpr int kLablist = 30;
constexpr int kLab = 31;
constexpr int kInsuranc = 32;
constexpr int kRx = 33;
constexpr int kRxhistor = 34;
constexpr int kRxcode = 35;
constexpr int kRxfreq = 36;
constexpr int kCredit = 37;
constexpr int kPatcode = 38;
constexpr int kOdometer = 39;
constexpr int kDefault = 40;
constexpr int kRainfo = 41;
constexpr int kVersion = 42;
constexpr int kRaslog = 43;
constexpr int kCpp = 44;
constexpr int kCppform = 45;
constexpr int kCpplook = 46;
constexpr int kEncnt = 47;
constexpr int kReappt = 48;
constexpr int kVisitdia = 49;
constexpr int kExcode = 50;
constexpr int kSpeccode = 51;
constexpr int kRptdump = 52;
constexpr int kRahead = 53;
constexpr int kRaitem = 54;
constexpr int kObeccode = 55;
constexpr int kErrcode = 56;
constexpr int kExpcode = 57;
constexpr int kMemohold = 58;
}  // namespace tbl

namespace col::feecode {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
constexpr int kFeetype = 3;
constexpr int kBaseassist = 4;
constexpr int kBaseanesth = 5;
constexpr int kNeedrefer = 6;
constexpr int kNeedhosp = 7;
constexpr int kNeedadmit = 8;
constexpr int kNeeddiag = 9;
constexpr int kEditdate = 10;
constexpr int kEdittime = 11;
constexpr int kFreqmax = 12;
constexpr int kAmount1 = 13;
constexpr int kAmount2 = 14;
constexpr int kAmount3 = 15;
constexpr int kPrivatefee = 16;
constexpr int kAmount4 = 17;
constexpr int kPremium = 18;
constexpr int kRulecheck = 19;
constexpr int kFreqdays = 20;
constexpr int kClaimmax = 21;
constexpr int kStaymax = 22;
constexpr int kSubstitute = 23;
constexpr int kMinageyrs = 24;
constexpr int kMaxageyrs = 25;
constexpr int kMaxagedays = 26;
constexpr int kConcur1 = 27;
constexpr int kConcur2 = 28;
constexpr int kConcur3 = 29;
constexpr int kReview = 30;
constexpr int kChiro = 31;
constexpr int kPrivate = 32;
constexpr int kInsured = 33;
constexpr int kOther = 34;
constexpr int kRes35 = 35;
constexpr int kRes36 = 36;
constexpr int kRes37 = 37;
constexpr int kRes38 = 38;
constexpr int kSex = 39;
constexpr int kDaymax = 40;
constexpr int kPstexempt = 41;
constexpr int kGstexempt = 42;
constexpr int kRes43 = 43;
constexpr int kRes44 = 44;
constexpr int kChange = 45;
}  // namespace col::feecode
namespace tag::feecode {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
}  // namespace tag::feecode

namespace col::diagcode {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
constexpr int kEditdate = 3;
constexpr int kEdittime = 4;
}  // namespace col::diagcode
namespace tag::diagcode {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
}  // namespace tag::diagcode

namespace col::supercod {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
constexpr int kEditdate = 3;
constexpr int kEdittime = 4;
}  // namespace col::supercod
namespace tag::supercod {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
}  // namespace tag::supercod

namespace col::labcode0 {
constexpr int kKey = 0;
constexpr int kLabcode = 1;
constexpr int kFeecode = 2;
constexpr int kReqtype = 3;
constexpr int kDesc = 4;
constexpr int kEditdate = 5;
constexpr int kEdittime = 6;
constexpr int kPrivate = 7;
constexpr int kExtra3 = 8;
constexpr int kExtra4 = 9;
constexpr int kExtra5 = 10;
constexpr int kDepartid = 11;
constexpr int kReportid = 12;
constexpr int kExtra1 = 13;
constexpr int kExtra2 = 14;
}  // namespace col::labcode0
namespace tag::labcode0 {
constexpr int kKey = 0;
constexpr int kLabcode = 1;
constexpr int kFeecode = 2;
constexpr int kDesc = 3;
constexpr int kTypecode = 4;
constexpr int kTypefee = 5;
constexpr int kTypedesc = 6;
}  // namespace tag::labcode0

namespace col::report {
constexpr int kKey = 0;
constexpr int kDocu = 1;
constexpr int kDescriptio = 2;
constexpr int kTemplate = 3;
constexpr int kNeeddoctor = 4;
constexpr int kCopies = 5;
constexpr int kPrinter = 6;
constexpr int kExportfile = 7;
constexpr int kNoprompt = 8;
constexpr int kStampdate = 9;
constexpr int kStamptime = 10;
constexpr int kNeedpatien = 11;
constexpr int kHelp1 = 12;
constexpr int kHelp2 = 13;
constexpr int kOverride = 14;
constexpr int kQuery = 15;
constexpr int kType = 16;
constexpr int kBeep = 17;
}  // namespace col::report
namespace tag::report {
constexpr int kKey = 0;
constexpr int kDocudesc = 1;
constexpr int kDocutype = 2;
}  // namespace tag::report

namespace col::setup {
constexpr int kSetupkey = 0;
constexpr int kSupervpass = 1;
constexpr int kCrport = 2;
constexpr int kCrbaud = 3;
constexpr int kCrparity = 4;
constexpr int kCrdatabit = 5;
constexpr int kCrstopbit = 6;
constexpr int kRes07 = 7;
constexpr int kRes08 = 8;
constexpr int kRes09 = 9;
constexpr int kRes10 = 10;
constexpr int kRes11 = 11;
constexpr int kRes12 = 12;
constexpr int kRes13 = 13;
constexpr int kRes14 = 14;
constexpr int kRes15 = 15;
constexpr int kRes16 = 16;
constexpr int kRes17 = 17;
constexpr int kSiteno = 18;
constexpr int kRes19 = 19;
constexpr int kRes20 = 20;
constexpr int kRes21 = 21;
constexpr int kRes22 = 22;
constexpr int kRes23 = 23;
constexpr int kForceras = 24;
constexpr int kRes25 = 25;
constexpr int kObecinit = 26;
constexpr int kMemosigned = 27;
constexpr int kObecon = 28;
constexpr int kObecclr = 29;
constexpr int kRes30 = 30;
constexpr int kRes31 = 31;
constexpr int kYearend = 32;
constexpr int kLastindex = 33;
constexpr int kSitesecret = 34;
}  // namespace col::setup
namespace tag::setup {
constexpr int kSetupkey = 0;
}  // namespace tag::setup

namespace col::doctor {
constexpr int kKey = 0;
constexpr int kSurname = 1;
constexpr int kFirstname = 2;
constexpr int kPassword = 3;
constexpr int kProvider = 4;
constexpr int kGroupno = 5;
constexpr int kSpecialty = 6;
constexpr int kAlias = 7;
constexpr int kRaspend = 8;
constexpr int kSuffix = 9;
constexpr int kRaspasswd = 10;
constexpr int kNoras = 11;
constexpr int kHospital = 12;
constexpr int kMohoffice = 13;
constexpr int kDefdiag = 14;
constexpr int kPayee = 15;
constexpr int kCity = 16;
constexpr int kProvince = 17;
constexpr int kPostal = 18;
constexpr int kEditdate = 19;
constexpr int kEdittime = 20;
constexpr int kXpath = 21;
constexpr int kAddress1 = 22;
constexpr int kAddress2 = 23;
constexpr int kPhone = 24;
constexpr int kTeam = 25;
constexpr int kOperno = 26;
constexpr int kNodefdate = 27;
constexpr int kNodefdiag = 28;
constexpr int kCpp = 29;
constexpr int kFont = 30;
constexpr int kDeffee = 31;
constexpr int kLocation = 32;
constexpr int kRefer = 33;
constexpr int kHosp = 34;
}  // namespace col::doctor
namespace tag::doctor {
constexpr int kKey = 0;
constexpr int kName = 1;
constexpr int kProvider = 2;
constexpr int kGroup = 3;
}  // namespace tag::doctor

namespace col::patient {
constexpr int kPatkey = 0;
constexpr int kReferkey = 1;
constexpr int kBirthdate = 2;
constexpr int kExpiry = 3;
constexpr int kSurname = 4;
constexpr int kFirstname = 5;
constexpr int kHealthno = 6;
constexpr int kHcprov = 7;
constexpr int kVersion = 8;
constexpr int kSex = 9;
constexpr int kChartno = 10;
constexpr int kSubchartno = 11;
constexpr int kPhoneno = 12;
constexpr int kBusno = 13;
constexpr int kAddr1 = 14;
constexpr int kAddr2 = 15;
constexpr int kCity = 16;
constexpr int kProvince = 17;
constexpr int kPostal = 18;
constexpr int kPayerkey = 19;
constexpr int kRes20 = 20;
constexpr int kCode1 = 21;
constexpr int kCode2 = 22;
constexpr int kCode3 = 23;
constexpr int kNote1 = 24;
constexpr int kEditdate = 25;
constexpr int kEdittime = 26;
constexpr int kNote2 = 27;
constexpr int kHistory = 28;
constexpr int kRes29 = 29;
constexpr int kRes30 = 30;
constexpr int kKinkey = 31;
constexpr int kDoctorkey = 32;
constexpr int kStatus = 33;
constexpr int kStatusref = 34;
constexpr int kObecresp = 35;
constexpr int kObecdate = 36;
constexpr int kRes37 = 37;
constexpr int kBusext = 38;
constexpr int kInactive = 39;
constexpr int kDeceased = 40;
}  // namespace col::patient
namespace tag::patient {
constexpr int kPatkey = 0;
constexpr int kName = 1;
constexpr int kHealthno = 2;
constexpr int kPhone = 3;
constexpr int kChartno = 4;
constexpr int kRefer = 5;
constexpr int kBirth = 6;
constexpr int kSpare07 = 7;
constexpr int kSpare08 = 8;
constexpr int kSpare09 = 9;
constexpr int kSpare10 = 10;
constexpr int kStatus = 11;
constexpr int kSpare12 = 12;
constexpr int kSpare13 = 13;
constexpr int kPostal = 14;
}  // namespace tag::patient

namespace col::claim {
constexpr int kClaimkey = 0;
constexpr int kDoctor = 1;
constexpr int kPatkey = 2;
constexpr int kPayer = 3;
constexpr int kAccount = 4;
constexpr int kReferkey = 5;
constexpr int kHospkey = 6;
constexpr int kBatchref = 7;
constexpr int kRaref = 8;
constexpr int kStmtkey = 9;
constexpr int kClaimdate = 10;
constexpr int kAdmitdate = 11;
constexpr int kRadate = 12;
constexpr int kEntrydate = 13;
constexpr int kStatus = 14;
constexpr int kPayprog = 15;
constexpr int kStandard = 16;
constexpr int kReferred = 17;
constexpr int kInhosp = 18;
constexpr int kManreview = 19;
constexpr int kVisitno = 20;
constexpr int kClaimno = 21;
constexpr int kMohclaimno = 22;
constexpr int kPaid = 23;
constexpr int kFlag24 = 24;
constexpr int kAmount = 25;
constexpr int kAdjust = 26;
constexpr int kRafile = 27;
constexpr int kEditdate = 28;
constexpr int kEdittime = 29;
constexpr int kNote1 = 30;
constexpr int kNote2 = 31;
constexpr int kHistory = 32;
constexpr int kManualnote = 33;
constexpr int kFlag34 = 34;
constexpr int kErrcode1 = 35;
constexpr int kErrcode2 = 36;
constexpr int kErrcode3 = 37;
constexpr int kErrcode4 = 38;
constexpr int kErrcode5 = 39;
constexpr int kEdterror = 40;
constexpr int kEdtdate = 41;
}  // namespace col::claim
namespace tag::claim {
constexpr int kClaimkey = 0;
constexpr int kDoctor = 1;
constexpr int kMohno = 2;
constexpr int kDrstatus = 3;
constexpr int kDrstpay = 4;
constexpr int kPatient = 5;
constexpr int kPatpayer = 6;
constexpr int kAccount = 7;
constexpr int kClaimno = 8;
constexpr int kBatchref = 9;
constexpr int kRaref = 10;
constexpr int kHospkey = 11;
constexpr int kReferkey = 12;
constexpr int kSpare13 = 13;
constexpr int kSpare14 = 14;
constexpr int kPatpayst = 15;
}  // namespace tag::claim

namespace col::service {
constexpr int kItemkey = 0;
constexpr int kClaimkey = 1;
constexpr int kFeecode = 2;
constexpr int kSuffix = 3;
constexpr int kDiagcode = 4;
constexpr int kUnits = 5;
constexpr int kPercent = 6;
constexpr int kRflag = 7;
constexpr int kNeedrefer = 8;
constexpr int kNeedhosp = 9;
constexpr int kNeedadmit = 10;
constexpr int kNeeddiag = 11;
constexpr int kPatkey = 12;
constexpr int kServdate = 13;
constexpr int kFeesub = 14;
constexpr int kFeepaid = 15;
constexpr int kRadate = 16;
constexpr int kExplcode = 17;
constexpr int kPayprog = 18;
constexpr int kDoctor = 19;
constexpr int kEntrydate = 20;
constexpr int kRuleflag = 21;
constexpr int kEdtexpl = 22;
constexpr int kEdterr1 = 23;
constexpr int kEdterr2 = 24;
constexpr int kEdterr3 = 25;
constexpr int kEdterr4 = 26;
constexpr int kEdterr5 = 27;
}  // namespace col::service
namespace tag::service {
constexpr int kItemkey = 0;
constexpr int kClaimkey = 1;
constexpr int kPatfee = 2;
constexpr int kPatient = 3;
}  // namespace tag::service

namespace col::refer {
constexpr int kKey = 0;
constexpr int kSurname = 1;
constexpr int kFirstname = 2;
constexpr int kDoctorno = 3;
constexpr int kPhone = 4;
constexpr int kBusphone = 5;
constexpr int kAddress1 = 6;
constexpr int kAddress2 = 7;
constexpr int kCity = 8;
constexpr int kProvince = 9;
constexpr int kPostal = 10;
constexpr int kEditdate = 11;
constexpr int kEdittime = 12;
constexpr int kSpecialty = 13;
}  // namespace col::refer
namespace tag::refer {
constexpr int kKey = 0;
constexpr int kName = 1;
constexpr int kDoctorno = 2;
constexpr int kSpecial = 3;
}  // namespace tag::refer

namespace col::hospital {
constexpr int kKey = 0;
constexpr int kHospno = 1;
constexpr int kDesc = 2;
constexpr int kEditdate = 3;
constexpr int kEdittime = 4;
}  // namespace col::hospital
namespace tag::hospital {
constexpr int kKey = 0;
constexpr int kHospno = 1;
constexpr int kDesc = 2;
}  // namespace tag::hospital

namespace col::province {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
constexpr int kNumber = 3;
}  // namespace col::province
namespace tag::province {
constexpr int kKey = 0;
constexpr int kCode = 1;
}  // namespace tag::province

namespace col::money {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kDescr = 2;
constexpr int kFilename = 3;
constexpr int kDate = 4;
constexpr int kKind = 5;
constexpr int kStamp = 6;
constexpr int kRowtype = 7;
constexpr int kRunmark = 8;
constexpr int kEdtstatus = 9;
constexpr int kEdtdetail = 10;
constexpr int kEdtstamp = 11;
constexpr int kUndone = 12;
constexpr int kCorrected = 13;
}  // namespace col::money
namespace tag::money {
constexpr int kKey = 0;
constexpr int kDate = 1;
constexpr int kKind = 2;
constexpr int kSpare03 = 3;
constexpr int kStamp = 4;
constexpr int kFilename = 5;
}  // namespace tag::money

namespace col::visit {
constexpr int kKey = 0;
constexpr int kPatient = 1;
constexpr int kDoctor = 2;
constexpr int kDate = 3;
constexpr int kState = 4;
constexpr int kVisitno = 5;
constexpr int kWavefile = 6;
constexpr int kAssessment = 7;
constexpr int kEditdate = 8;
constexpr int kEdittime = 9;
constexpr int kCpp = 10;
constexpr int kReason = 11;
constexpr int kBp = 12;
constexpr int kTemp = 13;
constexpr int kPulse = 14;
constexpr int kResp = 15;
constexpr int kWeight = 16;
constexpr int kHeight = 17;
constexpr int kPlan = 18;
}  // namespace col::visit
namespace tag::visit {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kDrstate = 2;
constexpr int kPatient = 3;
}  // namespace tag::visit

namespace col::mail {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kState = 2;
constexpr int kType = 3;
constexpr int kToprov = 4;
constexpr int kTogroup = 5;
constexpr int kToname = 6;
constexpr int kFromprov = 7;
constexpr int kFromgroup = 8;
constexpr int kFromname = 9;
constexpr int kSubject = 10;
constexpr int kDate = 11;
constexpr int kTime = 12;
constexpr int kFilename = 13;
constexpr int kHeadlen = 14;
constexpr int kTextlen = 15;
constexpr int kText = 16;
constexpr int kEditdate = 17;
constexpr int kEdittime = 18;
}  // namespace col::mail
namespace tag::mail {
constexpr int kKey = 0;
constexpr int kState = 1;
constexpr int kDoctor = 2;
constexpr int kFilename = 3;
}  // namespace tag::mail

namespace col::schedule {
constexpr int kKey = 0;
constexpr int kPatient = 1;
constexpr int kDoctorkey = 2;
constexpr int kDoctor = 3;
constexpr int kDate = 4;
constexpr int kStart = 5;
constexpr int kMinutes = 6;
constexpr int kReason = 7;
constexpr int kToconfirm = 8;
constexpr int kConfirmed = 9;
constexpr int kArrived = 10;
constexpr int kCompleted = 11;
constexpr int kNoshow = 12;
constexpr int kNote = 13;
constexpr int kStampdate = 14;
constexpr int kStamptime = 15;
constexpr int kType = 16;
constexpr int kReschedule = 17;
constexpr int kHiddenflag = 18;
constexpr int kCanceled = 19;
constexpr int kRecurid = 20;
constexpr int kReferdr = 21;
constexpr int kClaimed = 22;
}  // namespace col::schedule
namespace tag::schedule {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kDay = 2;
constexpr int kPatient = 3;
constexpr int kDate = 4;
constexpr int kRecurid = 5;
}  // namespace tag::schedule

namespace col::schednot {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kDate = 2;
constexpr int kText = 3;
}  // namespace col::schednot
namespace tag::schednot {
constexpr int kKey = 0;
constexpr int kDay = 1;
}  // namespace tag::schednot

namespace col::schedgrp {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDescriptio = 2;
constexpr int kDoctor1 = 3;
constexpr int kDoctor2 = 4;
constexpr int kDoctor3 = 5;
constexpr int kDoctor4 = 6;
constexpr int kDoctor5 = 7;
constexpr int kDoctor6 = 8;
constexpr int kDoctor7 = 9;
constexpr int kDoctor8 = 10;
constexpr int kDoctor9 = 11;
constexpr int kDoctor10 = 12;
}  // namespace col::schedgrp
namespace tag::schedgrp {
constexpr int kKey = 0;
constexpr int kCode = 1;
}  // namespace tag::schedgrp

namespace col::docthour {
constexpr int kKey = 0;
constexpr int kProvider = 1;
constexpr int kSunslot = 2;
constexpr int kSundeflen = 3;
constexpr int kSunbeg1 = 4;
constexpr int kSunend1 = 5;
constexpr int kSunbeg2 = 6;
constexpr int kSunend2 = 7;
constexpr int kSunbeg3 = 8;
constexpr int kSunend3 = 9;
constexpr int kSunbeg4 = 10;
constexpr int kSunend4 = 11;
constexpr int kMonslot = 12;
constexpr int kMondeflen = 13;
constexpr int kMonbeg1 = 14;
constexpr int kMonend1 = 15;
constexpr int kMonbeg2 = 16;
constexpr int kMonend2 = 17;
constexpr int kMonbeg3 = 18;
constexpr int kMonend3 = 19;
constexpr int kMonbeg4 = 20;
constexpr int kMonend4 = 21;
constexpr int kTueslot = 22;
constexpr int kTuedeflen = 23;
constexpr int kTuebeg1 = 24;
constexpr int kTueend1 = 25;
constexpr int kTuebeg2 = 26;
constexpr int kTueend2 = 27;
constexpr int kTuebeg3 = 28;
constexpr int kTueend3 = 29;
constexpr int kTuebeg4 = 30;
constexpr int kTueend4 = 31;
constexpr int kWedslot = 32;
constexpr int kWeddeflen = 33;
constexpr int kWedbeg1 = 34;
constexpr int kWedend1 = 35;
constexpr int kWedbeg2 = 36;
constexpr int kWedend2 = 37;
constexpr int kWedbeg3 = 38;
constexpr int kWedend3 = 39;
constexpr int kWedbeg4 = 40;
constexpr int kWedend4 = 41;
constexpr int kThuslot = 42;
constexpr int kThudeflen = 43;
constexpr int kThubeg1 = 44;
constexpr int kThuend1 = 45;
constexpr int kThubeg2 = 46;
constexpr int kThuend2 = 47;
constexpr int kThubeg3 = 48;
constexpr int kThuend3 = 49;
constexpr int kThubeg4 = 50;
constexpr int kThuend4 = 51;
constexpr int kFrislot = 52;
constexpr int kFrideflen = 53;
constexpr int kFribeg1 = 54;
constexpr int kFriend1 = 55;
constexpr int kFribeg2 = 56;
constexpr int kFriend2 = 57;
constexpr int kFribeg3 = 58;
constexpr int kFriend3 = 59;
constexpr int kFribeg4 = 60;
constexpr int kFriend4 = 61;
constexpr int kSatslot = 62;
constexpr int kSatdeflen = 63;
constexpr int kSatbeg1 = 64;
constexpr int kSatend1 = 65;
constexpr int kSatbeg2 = 66;
constexpr int kSatend2 = 67;
constexpr int kSatbeg3 = 68;
constexpr int kSatend3 = 69;
constexpr int kSatbeg4 = 70;
constexpr int kSatend4 = 71;
constexpr int kOverbook = 72;
}  // namespace col::docthour
namespace tag::docthour {
constexpr int kKey = 0;
constexpr int kProvider = 1;
}  // namespace tag::docthour

namespace col::doctbloc {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kDate = 2;
constexpr int kText = 3;
}  // namespace col::doctbloc
namespace tag::doctbloc {
constexpr int kKey = 0;
constexpr int kDay = 1;
}  // namespace tag::doctbloc

namespace col::address {
constexpr int kKey = 0;
constexpr int kCity = 1;
constexpr int kProvince = 2;
constexpr int kEditdate = 3;
constexpr int kEdittime = 4;
constexpr int kPostal = 5;
}  // namespace col::address
namespace tag::address {
constexpr int kKey = 0;
constexpr int kCity = 1;
constexpr int kProvince = 2;
}  // namespace tag::address

namespace col::payment {
constexpr int kPaykey = 0;
constexpr int kDoctor = 1;
constexpr int kPatkey = 2;
constexpr int kPayer = 3;
constexpr int kAccount = 4;
constexpr int kStmtkey = 5;
constexpr int kProvider = 6;
constexpr int kPaydate = 7;
constexpr int kFlag8 = 8;
constexpr int kRefno = 9;
constexpr int kAmount = 10;
constexpr int kApplied = 11;
constexpr int kManual = 12;
constexpr int kNote = 13;
constexpr int kStampdate = 14;
constexpr int kStamptime = 15;
}  // namespace col::payment
namespace tag::payment {
constexpr int kPaykey = 0;
constexpr int kSpare01 = 1;
constexpr int kPayer = 2;
constexpr int kProvider = 3;
constexpr int kPatpayer = 4;
constexpr int kAccount = 5;
constexpr int kDate = 6;
}  // namespace tag::payment

namespace col::payxclai {
constexpr int kStmtkey = 0;
constexpr int kDoctor = 1;
constexpr int kPatkey = 2;
constexpr int kPayer = 3;
constexpr int kAccount = 4;
constexpr int kSourcekey = 5;
constexpr int kProvider = 6;
constexpr int kItemdate = 7;
constexpr int kIspayment = 8;
constexpr int kRefno = 9;
constexpr int kAmount = 10;
constexpr int kPaid = 11;
constexpr int kAdjust = 12;
}  // namespace col::payxclai
namespace tag::payxclai {
constexpr int kStmtkey = 0;
constexpr int kSource = 1;
constexpr int kPatpayer = 2;
constexpr int kAccount = 3;
constexpr int kPatkey = 4;
constexpr int kAcctkey = 5;
constexpr int kPayer = 6;
}  // namespace tag::payxclai

namespace col::labreq {
constexpr int kKey = 0;
constexpr int kPatient = 1;
constexpr int kDoctor = 2;
constexpr int kLab = 3;
constexpr int kXref = 4;
constexpr int kRes05 = 5;
constexpr int kDate = 6;
constexpr int kStatus = 7;
constexpr int kRes08 = 8;
constexpr int kReqno = 9;
constexpr int kNote = 10;
constexpr int kStampdate = 11;
constexpr int kStamptime = 12;
constexpr int kProvider = 13;
constexpr int kAccount = 14;
constexpr int kPlugin = 15;
constexpr int kCodetable = 16;
constexpr int kRefer = 17;
constexpr int kReported = 18;
constexpr int kCpp = 19;
}  // namespace col::labreq
namespace tag::labreq {
constexpr int kKey = 0;
constexpr int kProvider = 1;
constexpr int kStatus = 2;
constexpr int kPatient = 3;
constexpr int kDoctor = 4;
}  // namespace tag::labreq

namespace col::labreqte {
constexpr int kKey = 0;
constexpr int kReqkey = 1;
constexpr int kTestcode = 2;
constexpr int kFeecode = 3;
constexpr int kBoxno = 4;
constexpr int kDescriptio = 5;
constexpr int kChosen = 6;
constexpr int kFlag1 = 7;
constexpr int kFlag2 = 8;
constexpr int kFlag3 = 9;
constexpr int kFlag4 = 10;
constexpr int kCode1 = 11;
constexpr int kCode2 = 12;
constexpr int kCode3 = 13;
constexpr int kCode4 = 14;
constexpr int kDone = 15;
constexpr int kSeqno = 16;
}  // namespace col::labreqte
namespace tag::labreqte {
constexpr int kKey = 0;
constexpr int kReqkey = 1;
}  // namespace tag::labreqte

namespace col::labrepor {
constexpr int kKey = 0;
constexpr int kPatient = 1;
constexpr int kDoctor = 2;
constexpr int kRes03 = 3;
constexpr int kXref = 4;
constexpr int kRes05 = 5;
constexpr int kDate = 6;
constexpr int kPriority = 7;
constexpr int kReportno = 8;
constexpr int kText = 9;
constexpr int kStatedate = 10;
constexpr int kStatetime = 11;
constexpr int kProvider = 12;
constexpr int kPlugin = 13;
constexpr int kReadstate = 14;
constexpr int kCpp = 15;
}  // namespace col::labrepor
namespace tag::labrepor {
constexpr int kKey = 0;
constexpr int kProvider = 1;
constexpr int kPriority = 2;
constexpr int kPatient = 3;
constexpr int kRead = 4;
}  // namespace tag::labrepor

namespace col::labrepde {
constexpr int kKey = 0;
}  // namespace col::labrepde
namespace tag::labrepde {
constexpr int kKey = 0;
}  // namespace tag::labrepde

namespace col::labreqxr {
constexpr int kKey = 0;
constexpr int kPatient = 1;
constexpr int kDoctor = 2;
constexpr int kItemkey = 3;
constexpr int kDate = 4;
constexpr int kIsreport = 5;
constexpr int kNumber = 6;
constexpr int kState = 7;
constexpr int kReadstate = 8;
}  // namespace col::labreqxr
namespace tag::labreqxr {
constexpr int kKey = 0;
constexpr int kPatient = 1;
}  // namespace tag::labreqxr

namespace col::lablist {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kLab = 2;
constexpr int kAccount = 3;
constexpr int kLabname = 4;
constexpr int kDefault = 5;
}  // namespace col::lablist
namespace tag::lablist {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kDrname = 2;
}  // namespace tag::lablist

namespace col::lab {
constexpr int kKey = 0;
constexpr int kDesc = 1;
constexpr int kName = 2;
constexpr int kCodetable = 3;
constexpr int kPlugin = 4;
}  // namespace col::lab
namespace tag::lab {
constexpr int kKey = 0;
constexpr int kName = 1;
constexpr int kDesc = 2;
}  // namespace tag::lab

namespace col::insuranc {
constexpr int kKey = 0;
constexpr int kName = 1;
constexpr int kCode = 2;
constexpr int kPhone = 3;
constexpr int kAddress1 = 4;
constexpr int kAddress2 = 5;
constexpr int kCity = 6;
constexpr int kProvince = 7;
constexpr int kPostal = 8;
constexpr int kEditdate = 9;
constexpr int kEdittime = 10;
}  // namespace col::insuranc
namespace tag::insuranc {
constexpr int kKey = 0;
constexpr int kName = 1;
constexpr int kCode = 2;
}  // namespace tag::insuranc

namespace col::rx {
constexpr int kKey = 0;
constexpr int kPatient = 1;
constexpr int kDoctor = 2;
constexpr int kDrug = 3;
constexpr int kDiag = 4;
constexpr int kDate = 5;
constexpr int kExpiry = 6;
constexpr int kStatus = 7;
constexpr int kRxno = 8;
constexpr int kQuantity = 9;
constexpr int kDose = 10;
constexpr int kDuration = 11;
constexpr int kRepeats = 12;
constexpr int kSig = 13;
constexpr int kInterval = 14;
constexpr int kCpp = 15;
constexpr int kNotes = 16;
constexpr int kEditdate = 17;
constexpr int kEdittime = 18;
constexpr int kEnddate = 19;
}  // namespace col::rx
namespace tag::rx {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kDrstatus = 2;
constexpr int kPatient = 3;
constexpr int kPatdrug = 4;
constexpr int kDrug = 5;
}  // namespace tag::rx

namespace col::rxhistor {
constexpr int kKey = 0;
constexpr int kPatient = 1;
constexpr int kDrug = 2;
constexpr int kExpiry = 3;
}  // namespace col::rxhistor
namespace tag::rxhistor {
constexpr int kKey = 0;
constexpr int kSpare01 = 1;
constexpr int kPatdrug = 2;
}  // namespace tag::rxhistor

namespace col::rxcode {
constexpr int kKey = 0;
constexpr int kDin = 1;
constexpr int kCode = 2;
constexpr int kTrade = 3;
constexpr int kGeneric = 4;
constexpr int kStrength = 5;
constexpr int kForm = 6;
constexpr int kManu = 7;
constexpr int kCost = 8;
constexpr int kSig = 9;
constexpr int kInterval = 10;
constexpr int kEditdate = 11;
constexpr int kEdittime = 12;
}  // namespace col::rxcode
namespace tag::rxcode {
constexpr int kKey = 0;
constexpr int kTrade = 1;
constexpr int kGeneric = 2;
constexpr int kDin = 3;
constexpr int kCode = 4;
}  // namespace tag::rxcode

namespace col::rxfreq {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
constexpr int kInterval = 3;
}  // namespace col::rxfreq
namespace tag::rxfreq {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
}  // namespace tag::rxfreq

namespace col::credit {
constexpr int kPatkey = 0;
constexpr int kWcbno = 1;
constexpr int kSin = 2;
constexpr int kAccident = 3;
constexpr int kSurname = 4;
constexpr int kFirstname = 5;
constexpr int kAddr1 = 6;
constexpr int kAddr2 = 7;
constexpr int kCity = 8;
constexpr int kProvince = 9;
constexpr int kPostal = 10;
constexpr int kPhone = 11;
constexpr int kInsurer1 = 12;
constexpr int kPolicy1 = 13;
constexpr int kClaim1 = 14;
constexpr int kAdjsurn1 = 15;
constexpr int kAdjfirst1 = 16;
constexpr int kAdjphone1 = 17;
constexpr int kAccident1 = 18;
constexpr int kInsurer2 = 19;
constexpr int kPolicy2 = 20;
constexpr int kClaim2 = 21;
constexpr int kAdjsurn2 = 22;
constexpr int kAdjfirst2 = 23;
constexpr int kAdjphone2 = 24;
constexpr int kAccident2 = 25;
constexpr int kInsurer3 = 26;
constexpr int kPolicy3 = 27;
constexpr int kClaim3 = 28;
constexpr int kAdjsurn3 = 29;
constexpr int kAdjfirst3 = 30;
constexpr int kAdjphone3 = 31;
constexpr int kAccident3 = 32;
constexpr int kInsurer4 = 33;
constexpr int kPolicy4 = 34;
constexpr int kClaim4 = 35;
constexpr int kAdjsurn4 = 36;
constexpr int kAdjfirst4 = 37;
constexpr int kAdjphone4 = 38;
constexpr int kAccident4 = 39;
constexpr int kStampdate = 40;
constexpr int kStamptime = 41;
constexpr int kPhoneext = 42;
constexpr int kAdjext1 = 43;
constexpr int kAdjext2 = 44;
constexpr int kAdjext3 = 45;
constexpr int kAdjext4 = 46;
}  // namespace col::credit
namespace tag::credit {
constexpr int kPatkey = 0;
}  // namespace tag::credit

namespace col::patcode {
constexpr int kKey = 0;
constexpr int kKind = 1;
constexpr int kCode = 2;
constexpr int kEditdate = 3;
constexpr int kEdittime = 4;
}  // namespace col::patcode
namespace tag::patcode {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kKindcode = 2;
}  // namespace tag::patcode

namespace col::odometer {
constexpr int kSeqno = 0;
constexpr int kClaimno = 1;
constexpr int kLabreqno = 2;
constexpr int kLabrepno = 3;
constexpr int kRxno = 4;
constexpr int kVisitno = 5;
constexpr int kChartno = 6;
constexpr int kMsgfile = 7;
constexpr int kLabbatch = 8;
constexpr int kObecfile = 9;
}  // namespace col::odometer
namespace tag::odometer {
constexpr int kSeqno = 0;
}  // namespace tag::odometer

namespace col::defaults {
constexpr int kKey = 0;
constexpr int kLocation = 1;
constexpr int kDesc = 2;
constexpr int kText = 3;
}  // namespace col::defaults
namespace tag::defaults {
constexpr int kKey = 0;
constexpr int kLocation = 1;
}  // namespace tag::defaults

namespace col::rainfo {
constexpr int kKey = 0;
constexpr int kBatchstamp = 1;
constexpr int kDoctor = 2;
constexpr int kProvider = 3;
constexpr int kGroupno = 4;
constexpr int kKind = 5;
constexpr int kAmount1 = 6;
constexpr int kAmount2 = 7;
constexpr int kAmount3 = 8;
constexpr int kAmount4 = 9;
constexpr int kTranscode = 10;
constexpr int kCheque = 11;
constexpr int kDate = 12;
constexpr int kAmount = 13;
constexpr int kText = 14;
constexpr int kFilename = 15;
}  // namespace col::rainfo
namespace tag::rainfo {
constexpr int kKey = 0;
}  // namespace tag::rainfo

namespace col::version {
constexpr int kKey = 0;
constexpr int kVersion = 1;
}  // namespace col::version
namespace tag::version {
constexpr int kKey = 0;
}  // namespace tag::version

namespace col::raslog {
constexpr int kKey = 0;
constexpr int kDate = 1;
constexpr int kStart = 2;
constexpr int kSeconds = 3;
constexpr int kDescr = 4;
constexpr int kFile = 5;
constexpr int kSize = 6;
constexpr int kStatus = 7;
}  // namespace col::raslog
namespace tag::raslog {
constexpr int kKey = 0;
}  // namespace tag::raslog

namespace col::cpp {
constexpr int kKey = 0;
constexpr int kPatient = 1;
constexpr int kRes02 = 2;
constexpr int kRes03 = 3;
constexpr int kRes04 = 4;
constexpr int kType = 5;
constexpr int kDescriptio = 6;
constexpr int kAction = 7;
constexpr int kStatus = 8;
constexpr int kRes09 = 9;
constexpr int kRes10 = 10;
constexpr int kRes11 = 11;
constexpr int kDate = 12;
}  // namespace col::cpp
namespace tag::cpp {
constexpr int kKey = 0;
constexpr int kSpare01 = 1;
constexpr int kSpare02 = 2;
constexpr int kPatient = 3;
constexpr int kType = 4;
}  // namespace tag::cpp

namespace col::cppform {
constexpr int kKey = 0;
}  // namespace col::cppform
namespace tag::cppform {
constexpr int kKey = 0;
}  // namespace tag::cppform

namespace col::cpplook {
constexpr int kKey = 0;
constexpr int kGroup = 1;
constexpr int kCode = 2;
constexpr int kDesc = 3;
}  // namespace col::cpplook
namespace tag::cpplook {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
}  // namespace tag::cpplook

namespace col::encnt {
constexpr int kKey = 0;
constexpr int kGroup = 1;
constexpr int kDesc = 2;
}  // namespace col::encnt
namespace tag::encnt {
constexpr int kKey = 0;
constexpr int kDesc = 1;
}  // namespace tag::encnt

namespace col::reappt {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDescriptio = 2;
}  // namespace col::reappt
namespace tag::reappt {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
}  // namespace tag::reappt

namespace col::visitdia {
constexpr int kKey = 0;
constexpr int kVisit = 1;
constexpr int kRes02 = 2;
constexpr int kDiagnosis = 3;
}  // namespace col::visitdia
namespace tag::visitdia {
constexpr int kKey = 0;
constexpr int kVisit = 1;
}  // namespace tag::visitdia

namespace col::excode {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
}  // namespace col::excode
namespace tag::excode {
constexpr int kKey = 0;
constexpr int kCode = 1;
}  // namespace tag::excode

namespace col::speccode {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
}  // namespace col::speccode
namespace tag::speccode {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
}  // namespace tag::speccode

namespace col::rptdump {
constexpr int kKey = 0;
constexpr int kRunid = 1;
constexpr int kProvider = 2;
constexpr int kDoctorkey = 3;
constexpr int kRes04 = 4;
constexpr int kRes05 = 5;
constexpr int kRes06 = 6;
constexpr int kSlottime = 7;
constexpr int kSlotcount = 8;
constexpr int kSlotmin = 9;
constexpr int kOverbook = 10;
constexpr int kFor1 = 11;
constexpr int kS1 = 12;
constexpr int kName1 = 13;
constexpr int kFor2 = 14;
constexpr int kS2 = 15;
constexpr int kName2 = 16;
constexpr int kFor3 = 17;
constexpr int kS3 = 18;
constexpr int kName3 = 19;
constexpr int kFor4 = 20;
constexpr int kS4 = 21;
constexpr int kName4 = 22;
constexpr int kFor5 = 23;
constexpr int kS5 = 24;
constexpr int kName5 = 25;
constexpr int kFor6 = 26;
constexpr int kS6 = 27;
constexpr int kName6 = 28;
constexpr int kEc1 = 29;
constexpr int kEc2 = 30;
constexpr int kEc3 = 31;
constexpr int kEc4 = 32;
constexpr int kEc5 = 33;
constexpr int kEc6 = 34;
constexpr int kRes35 = 35;
constexpr int kRes36 = 36;
constexpr int kRes37 = 37;
constexpr int kRes38 = 38;
constexpr int kDate = 39;
constexpr int kPatkey1 = 40;
constexpr int kPatkey2 = 41;
constexpr int kPatkey3 = 42;
constexpr int kPatkey4 = 43;
constexpr int kPatkey5 = 44;
constexpr int kPatkey6 = 45;
constexpr int kReason1 = 46;
constexpr int kReason2 = 47;
constexpr int kReason3 = 48;
constexpr int kReason4 = 49;
constexpr int kReason5 = 50;
constexpr int kReason6 = 51;
}  // namespace col::rptdump
namespace tag::rptdump {
constexpr int kKey = 0;
constexpr int kRunid = 1;
constexpr int kDate = 2;
}  // namespace tag::rptdump

namespace col::rahead {
constexpr int kKey = 0;
constexpr int kBatchstamp = 1;
constexpr int kAccountno = 2;
constexpr int kMohclaimno = 3;
constexpr int kProvider = 4;
constexpr int kHcprov = 5;
constexpr int kHealthno = 6;
constexpr int kVersion = 7;
constexpr int kClaimkey = 8;
constexpr int kStatus = 9;
constexpr int kAmount = 10;
constexpr int kPaid = 11;
constexpr int kSeqno = 12;
}  // namespace col::rahead
namespace tag::rahead {
constexpr int kKey = 0;
}  // namespace tag::rahead

namespace col::raitem {
constexpr int kKey = 0;
constexpr int kAccountno = 1;
constexpr int kServdate = 2;
constexpr int kUnits = 3;
constexpr int kFeecode = 4;
constexpr int kSuffix = 5;
constexpr int kSubmitted = 6;
constexpr int kPaidamt = 7;
constexpr int kExplcode = 8;
constexpr int kItemkey = 9;
constexpr int kDiagcode = 10;
constexpr int kPercent = 11;
constexpr int kRflag = 12;
constexpr int kFeesub = 13;
constexpr int kFeepaid = 14;
constexpr int kRadate = 15;
constexpr int kSeqno = 16;
}  // namespace col::raitem
namespace tag::raitem {
constexpr int kKey = 0;
}  // namespace tag::raitem

namespace col::obeccode {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
}  // namespace col::obeccode
namespace tag::obeccode {
constexpr int kKey = 0;
constexpr int kCode = 1;
}  // namespace tag::obeccode

namespace col::errcode {
constexpr int kKey = 0;
constexpr int kCode = 1;
constexpr int kDesc = 2;
}  // namespace col::errcode
namespace tag::errcode {
constexpr int kKey = 0;
constexpr int kCode = 1;
}  // namespace tag::errcode

namespace col::expcode {
constexpr int kKey = 0;
constexpr int kItemkey = 1;
constexpr int kExplcode = 2;
constexpr int kText = 3;
}  // namespace col::expcode
namespace tag::expcode {
constexpr int kKey = 0;
constexpr int kItem = 1;
}  // namespace tag::expcode

namespace col::memohold {
constexpr int kKey = 0;
constexpr int kRefkey = 1;
constexpr int kTable = 2;
constexpr int kMemo1 = 3;
constexpr int kMemo2 = 4;
constexpr int kMemo3 = 5;
constexpr int kMemo4 = 6;
}  // namespace col::memohold
namespace tag::memohold {
constexpr int kKey = 0;
constexpr int kTable = 1;
}  // namespace tag::memohold
