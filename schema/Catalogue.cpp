#include "schema/Catalogue.h"

#include <array>
#include <cctype>

// Widths chosen once for every table (a column states its own reason where
// it departs from these):
// - Keys and references to keys: 10 characters, the ten digits of an
//   ODOMETER counter (up to 2147483647, started at 2000000000).
// - Amounts: 10-character decimal text, the "%10.2f" form writers put there.
// - Time stamps: N(6,0), seconds since midnight; time texts: 7 characters,
//   1000000 + seconds of the day.
// - Provider (billing) numbers: 6 characters; group numbers: 4.
// - Surnames 25, first names 20, address lines 30, cities 25, provinces 2,
//   postal codes 7 ("A1A 1A1"), phone numbers 10 digits, extensions 5.
// - Texts a user types line by line in a note pad: memo, they outgrow 254.
// - Descriptions 40; the Ministry's fee and diagnostic descriptions, and
//   free-text diagnoses and directions, 60; codes a practice makes up for
//   its own lists 10 (6 where a pick list shows them in a narrow column);
//   cheque, policy and claim references 20; DOS file names 12 (8.3).
// - Numbers kept as digit text (counts, limits, minutes) as wide as their
//   largest value; free-text measurements 10.
// - A position no part of the system reads or writes: a 1-character filler.
// - Names longer than the DBF limit of 10 characters are cut to 10, as the
//   other xBase tools cut them.
// Key expressions: the fields a walk or seek needs come first; then the
// date as DTOS() where lists walk by date, so the last row of a node is the
// latest; then the key where rows could tie, so the order is stable. Names
// are upper-cased so that name searches ignore case.
// Tags are never unique inside the index: uniqueness is the data layer's
// check before a write, and the repairs walk an order to find and merge
// duplicates, which an index that drops them would hide.
namespace schema {
namespace {

constexpr Column C(const char* pName, int width) {
  return {pName, FieldType::Character, width, 0};
}
constexpr Column N(const char* pName, int width, int decimals = 0) {
  return {pName, FieldType::Numeric, width, decimals};
}
constexpr Column D(const char* pName) { return {pName, FieldType::Date, 8, 0}; }
constexpr Column L(const char* pName) { return {pName, FieldType::Logical, 1, 0}; }
constexpr Column M(const char* pName) { return {pName, FieldType::Memo, 10, 0}; }
// A position no part of the system reads or writes.
constexpr Column F(const char* pName) { return C(pName, 1); }
constexpr Column K(const char* pName) { return C(pName, 10); }
constexpr Column A(const char* pName) { return C(pName, 10); }
constexpr Column STAMPTIME(const char* pName) { return N(pName, 6); }

constexpr Tag T(const char* pName, const char* pExpression) {
  return {pName, pExpression, false, false};
}
// A number no part reads, kept so that the numbers after it hold.
constexpr Tag SPARE(const char* pName, const char* pKey) { return T(pName, pKey); }

// 1
constexpr Column feeCodeColumns[] = {
    K("KEY"), C("CODE", 4), C("DESC", 60),
    N("FEETYPE", 1),
    C("BASEASSIST", 3), C("BASEANESTH", 3),  // base units, at most three digits
    L("NEEDREFER"), L("NEEDHOSP"), L("NEEDADMIT"), L("NEEDDIAG"),
    D("EDITDATE"), STAMPTIME("EDITTIME"),
    C("FREQMAX", 3),
    A("AMOUNT1"), A("AMOUNT2"), A("AMOUNT3"), A("PRIVATEFEE"), A("AMOUNT4"),
    C("PREMIUM", 6),  // per cent with one decimal, "100.0"
    L("RULECHECK"),
    C("FREQDAYS", 4), C("CLAIMMAX", 3), C("STAYMAX", 4),  // day counts to 9999
    C("SUBSTITUTE", 4),                                    // a fee code
    C("MINAGEYRS", 3), C("MAXAGEYRS", 3), C("MAXAGEDAYS", 5),
    C("CONCUR1", 4), C("CONCUR2", 4), C("CONCUR3", 4),
    L("REVIEW"), L("CHIRO"), L("PRIVATE"), L("INSURED"), L("OTHER"),
    F("RES35"), F("RES36"), F("RES37"), F("RES38"),
    C("SEX", 1), C("DAYMAX", 3),
    L("PSTEXEMPT"), L("GSTEXEMPT"),
    F("RES43"), F("RES44"),
    C("CHANGE", 1),  // action of a received fee-code row; "2" deletes it
};
constexpr Tag feeCodeTags[] = {
    T("KEY", "KEY"),
    T("CODE", "CODE"),
    T("DESC", "UPPER(DESC)"),
};

// 2
constexpr Column diagCodeColumns[] = {
    K("KEY"), C("CODE", 6),  // "250.00": three digits and two decimals
    C("DESC", 60), D("EDITDATE"), STAMPTIME("EDITTIME"),
};
constexpr Tag codeDescTags[] = {
    T("KEY", "KEY"),
    T("CODE", "CODE"),
    T("DESC", "UPPER(DESC)"),
};

// 3
constexpr Column superCodeColumns[] = {
    K("KEY"), C("CODE", 6), C("DESC", 40), D("EDITDATE"), STAMPTIME("EDITTIME"),
};
constexpr Tag superCodeTags[] = {
    T("KEY", "KEY"),
    T("CODE", "UPPER(CODE)"),
    T("DESC", "UPPER(DESC)"),
};

// 4
constexpr Column labCodeColumns[] = {
    K("KEY"),
    C("LABCODE", 6),  // sought padded to six characters
    C("FEECODE", 6), C("REQTYPE", 2), C("DESC", 30),
    D("EDITDATE"), STAMPTIME("EDITTIME"),
    L("PRIVATE"), L("EXTRA3"), L("EXTRA4"), L("EXTRA5"),
    C("DEPARTID", 10), C("REPORTID", 10), C("EXTRA1", 10), C("EXTRA2", 10),
};
constexpr Tag labCodeTags[] = {
    T("KEY", "KEY"),
    T("LABCODE", "LABCODE"),
    T("FEECODE", "FEECODE"),
    T("DESC", "UPPER(DESC)"),
    T("TYPECODE", "REQTYPE+LABCODE"),
    T("TYPEFEE", "REQTYPE+FEECODE"),
    T("TYPEDESC", "REQTYPE+UPPER(DESC)"),
};

// 5
constexpr Column reportColumns[] = {
    K("KEY"),
    C("DOCU", 5),          // a document type id or "10000"
    C("DESCRIPTIO", 40),   // with DOCU the 45 characters of the job key
    C("TEMPLATE", 8),      // a DOS file name without ".RPT"
    L("NEEDDOCTOR"), N("COPIES", 3),
    C("PRINTER", 120),     // "device,driver,port"
    C("EXPORTFILE", 64),   // a path below the data directory
    L("NOPROMPT"), D("STAMPDATE"), STAMPTIME("STAMPTIME"),
    L("NEEDPATIEN"),
    C("HELP1", 60), C("HELP2", 60),
    C("OVERRIDE", 5),      // a five-digit report number
    L("QUERY"), C("TYPE", 1), L("BEEP"),
};
constexpr Tag reportTags[] = {
    T("KEY", "KEY"),
    T("DOCUDESC", "UPPER(DOCU+DESCRIPTIO)"),
    T("DOCUTYPE", "DOCU+TYPE+UPPER(DESCRIPTIO)"),
};

// 6
constexpr Column setupColumns[] = {
    K("SETUPKEY"),
    C("SUPERVPASS", 120),  // "$p2$", iterations, salt and PBKDF2 hash in hexadecimal
    N("CRPORT", 2), N("CRBAUD", 2), N("CRPARITY", 2), N("CRDATABIT", 2), N("CRSTOPBIT", 2),
    F("RES07"), F("RES08"), F("RES09"), F("RES10"), F("RES11"), F("RES12"),
    F("RES13"), F("RES14"), F("RES15"), F("RES16"), F("RES17"),
    C("SITENO", 1),
    F("RES19"), F("RES20"), F("RES21"), F("RES22"), F("RES23"),
    L("FORCERAS"), F("RES25"),
    L("OBECINIT"), L("MEMOSIGNED"), L("OBECON"), L("OBECCLR"),
    F("RES30"), F("RES31"),
    D("YEAREND"), D("LASTINDEX"),
    C("SITESECRET", 64),  // random key of the day access code, made with the data directory
};
constexpr Tag setupTags[] = {T("SETUPKEY", "SETUPKEY")};

// 7
constexpr Column doctorColumns[] = {
    K("KEY"), C("SURNAME", 25), C("FIRSTNAME", 20),
    C("PASSWORD", 120),  // salt and one-way hash as text, as SETUP.SUPERVPASS
    C("PROVIDER", 6), C("GROUPNO", 4), C("SPECIALTY", 2),
    C("ALIAS", 5),  // initials shown in a narrow grid column
    L("RASPEND"), C("SUFFIX", 1),
    M("RASPASSWD"),  // sealed by the system's data protection: its tagged base-64 text outgrows 254
    L("NORAS"), K("HOSPITAL"), C("MOHOFFICE", 1),
    C("DEFDIAG", 6), C("PAYEE", 1), C("CITY", 25), C("PROVINCE", 2), C("POSTAL", 7),
    D("EDITDATE"), STAMPTIME("EDITTIME"),
    C("XPATH", 60),  // a folder path ending in a backslash
    C("ADDRESS1", 30), C("ADDRESS2", 30), C("PHONE", 10),
    C("TEAM", 10),   // a team name the practice makes up
    C("OPERNO", 6),  // the Ministry operator number of the batch header
    L("NODEFDATE"), L("NODEFDIAG"), L("CPP"), L("FONT"),
    C("DEFFEE", 4), C("LOCATION", 4),
    L("REFER"), L("HOSP"),
};
constexpr Tag doctorTags[] = {
    T("KEY", "KEY"),
    T("NAME", "UPPER(SURNAME+FIRSTNAME)"),
    T("PROVIDER", "PROVIDER"),
    T("GROUP", "GROUPNO+PROVIDER"),  // transmission order: runs of one group
};

// 8
constexpr Column patientColumns[] = {
    K("PATKEY"), K("REFERKEY"), D("BIRTHDATE"), D("EXPIRY"),
    C("SURNAME", 25), C("FIRSTNAME", 20),
    C("HEALTHNO", 12),  // the Ontario health number, or the 12 of another province's registration
    C("HCPROV", 2), C("VERSION", 2), C("SEX", 1),
    C("CHARTNO", 10),    // as wide as a counter value
    C("SUBCHARTNO", 4),  // a short suffix shown beside the chart number
    C("PHONENO", 10), C("BUSNO", 10),
    C("ADDR1", 30), C("ADDR2", 30), C("CITY", 25), C("PROVINCE", 2), C("POSTAL", 7),
    K("PAYERKEY"), F("RES20"),
    C("CODE1", 10), C("CODE2", 10), C("CODE3", 10),  // PATCODE codes
    M("NOTE1"), D("EDITDATE"), STAMPTIME("EDITTIME"), M("NOTE2"),
    M("HISTORY"),  // the claims append to it, up to 32000 characters
    F("RES29"), F("RES30"),
    K("KINKEY"), K("DOCTORKEY"),
    C("STATUS", 1),
    K("STATUSREF"),  // the remittance batch stamp that set the status
    C("OBECRESP", 2), D("OBECDATE"), F("RES37"),
    C("BUSEXT", 5), L("INACTIVE"), L("DECEASED"),
};
constexpr Tag patientTags[] = {
    T("PATKEY", "PATKEY"),
    T("NAME", "UPPER(SURNAME+FIRSTNAME)"),
    T("HEALTHNO", "HEALTHNO"),
    T("PHONE", "PHONENO"),
    T("CHARTNO", "CHARTNO"),
    T("REFER", "REFERKEY"),
    T("BIRTH", "DTOS(BIRTHDATE)"),
    SPARE("SPARE07", "PATKEY"),
    SPARE("SPARE08", "PATKEY"),
    SPARE("SPARE09", "PATKEY"),
    SPARE("SPARE10", "PATKEY"),
    T("STATUS", "STATUS+UPPER(SURNAME+FIRSTNAME)"),
    SPARE("SPARE12", "PATKEY"),
    SPARE("SPARE13", "PATKEY"),
    T("POSTAL", "POSTAL"),
};

// 9
constexpr Column claimColumns[] = {
    K("CLAIMKEY"), K("DOCTOR"), K("PATKEY"), K("PAYER"), K("ACCOUNT"),
    K("REFERKEY"), K("HOSPKEY"), K("BATCHREF"), K("RAREF"), K("STMTKEY"),
    D("CLAIMDATE"), D("ADMITDATE"), D("RADATE"), D("ENTRYDATE"),
    C("STATUS", 1), N("PAYPROG", 1),
    L("STANDARD"), L("REFERRED"), L("INHOSP"), L("MANREVIEW"),
    C("VISITNO", 10),  // as wide as a counter value
    C("CLAIMNO", 8),
    C("MOHCLAIMNO", 11),  // the Ministry's claim number of the remittance
    A("PAID"), L("FLAG24"), A("AMOUNT"), A("ADJUST"),
    C("RAFILE", 12),  // a DOS 8.3 file name
    D("EDITDATE"), STAMPTIME("EDITTIME"),
    M("NOTE1"), M("NOTE2"), M("HISTORY"), M("MANUALNOTE"),
    L("FLAG34"),
    C("ERRCODE1", 3), C("ERRCODE2", 3), C("ERRCODE3", 3), C("ERRCODE4", 3), C("ERRCODE5", 3),
    L("EDTERROR"), D("EDTDATE"),
};
// Walks of one doctor's or patient's claims end on the latest: the claim
// date and then the key follow the node fields.
constexpr Tag claimTags[] = {
    T("CLAIMKEY", "CLAIMKEY"),
    T("DOCTOR", "DOCTOR+DTOS(CLAIMDATE)+CLAIMKEY"),
    T("MOHNO", "MOHCLAIMNO"),
    T("DRSTATUS", "DOCTOR+STATUS+DTOS(CLAIMDATE)+CLAIMKEY"),
    T("DRSTPAY", "DOCTOR+STATUS+PAYER+CLAIMNO"),
    T("PATIENT", "PATKEY+DTOS(CLAIMDATE)+CLAIMKEY"),
    T("PATPAYER", "PATKEY+PAYER+DTOS(CLAIMDATE)+CLAIMKEY"),
    T("ACCOUNT", "ACCOUNT+DTOS(CLAIMDATE)+CLAIMKEY"),
    T("CLAIMNO", "CLAIMNO"),
    T("BATCHREF", "BATCHREF"),
    T("RAREF", "RAREF+DOCTOR"),
    T("HOSPKEY", "HOSPKEY"),
    T("REFERKEY", "REFERKEY"),
    SPARE("SPARE13", "CLAIMKEY"),
    SPARE("SPARE14", "CLAIMKEY"),
    T("PATPAYST", "PATKEY+PAYER+STATUS"),
};

// 10
constexpr Column serviceColumns[] = {
    K("ITEMKEY"), K("CLAIMKEY"), C("FEECODE", 4), C("SUFFIX", 1),
    C("DIAGCODE", 6),  // as DIAGCODE.CODE
    C("UNITS", 3), C("PERCENT", 6),
    C("RFLAG", 1),
    L("NEEDREFER"), L("NEEDHOSP"), L("NEEDADMIT"), L("NEEDDIAG"),
    K("PATKEY"), D("SERVDATE"), A("FEESUB"), A("FEEPAID"), D("RADATE"),
    C("EXPLCODE", 2), N("PAYPROG", 1), K("DOCTOR"), D("ENTRYDATE"), L("RULEFLAG"),
    C("EDTEXPL", 2),
    C("EDTERR1", 3), C("EDTERR2", 3), C("EDTERR3", 3), C("EDTERR4", 3), C("EDTERR5", 3),
};
constexpr Tag serviceTags[] = {
    T("ITEMKEY", "ITEMKEY"),
    T("CLAIMKEY", "CLAIMKEY+ITEMKEY"),
    T("PATFEE", "PATKEY+FEECODE+DTOS(SERVDATE)"),  // billing history, latest last
    T("PATIENT", "PATKEY+DTOS(SERVDATE)+ITEMKEY"),
};

// 11
constexpr Column referColumns[] = {
    K("KEY"), C("SURNAME", 25), C("FIRSTNAME", 20), C("DOCTORNO", 6),
    C("PHONE", 10), C("BUSPHONE", 10), C("ADDRESS1", 30), C("ADDRESS2", 30),
    C("CITY", 25), C("PROVINCE", 2), C("POSTAL", 7),
    D("EDITDATE"), STAMPTIME("EDITTIME"), C("SPECIALTY", 2),
};
constexpr Tag referTags[] = {
    T("KEY", "KEY"),
    T("NAME", "UPPER(SURNAME+FIRSTNAME)"),
    T("DOCTORNO", "DOCTORNO"),
    T("SPECIAL", "SPECIALTY+UPPER(SURNAME+FIRSTNAME)"),
};

// 12
constexpr Column hospitalColumns[] = {
    K("KEY"), C("HOSPNO", 4),  // the Ministry's four-digit master number
    C("DESC", 40), D("EDITDATE"), STAMPTIME("EDITTIME"),
};
constexpr Tag hospitalTags[] = {
    T("KEY", "KEY"),
    T("HOSPNO", "HOSPNO"),
    T("DESC", "UPPER(DESC)"),
};

// 13
constexpr Column provinceColumns[] = {
    K("KEY"), C("CODE", 2), C("DESC", 30),
    N("NUMBER", 4),  // read as a number with the code; no part gives its meaning
};
constexpr Tag codeTags[] = {
    T("KEY", "KEY"),
    T("CODE", "CODE"),
};

// 14
constexpr Column moneyColumns[] = {
    K("KEY"), K("DOCTOR"),
    C("DESCR", 40),     // "Batch (" + claims + " : " + records + ")"
    C("FILENAME", 12),  // a DOS 8.3 file name, upper case
    D("DATE"), C("KIND", 1), K("STAMP"), N("ROWTYPE", 1),
    C("RUNMARK", 1),     // "X" on the continuation rows of a remittance run
    C("EDTSTATUS", 11),  // "Transmitted", "Accepted", "Rejected"
    C("EDTDETAIL", 80),  // a date and time, or the Ministry's one-line answer
    K("EDTSTAMP"),
    C("UNDONE", 1), L("CORRECTED"),
};
constexpr Tag moneyTags[] = {
    T("KEY", "KEY"),
    T("DATE", "DOCTOR+DTOS(DATE)"),
    T("KIND", "DOCTOR+KIND+DTOS(DATE)"),
    SPARE("SPARE03", "KEY"),
    T("STAMP", "STAMP+DOCTOR"),
    T("FILENAME", "FILENAME"),
};

// 15
constexpr Column visitColumns[] = {
    K("KEY"), K("PATIENT"), K("DOCTOR"), D("DATE"), C("STATE", 1),
    C("VISITNO", 10),
    C("WAVEFILE", 12),  // eight characters of the key and ".WAV"
    M("ASSESSMENT"), D("EDITDATE"), STAMPTIME("EDITTIME"), L("CPP"),
    C("REASON", 40),
    C("BP", 10), C("TEMP", 10), C("PULSE", 10), C("RESP", 10),
    C("WEIGHT", 10), C("HEIGHT", 10),  // free-text measurements
    M("PLAN"),
};
constexpr Tag visitTags[] = {
    T("KEY", "KEY"),
    T("DOCTOR", "DOCTOR+DTOS(DATE)"),
    T("DRSTATE", "DOCTOR+STATE+DTOS(DATE)"),
    T("PATIENT", "PATIENT+DTOS(DATE)"),
};

// 16
constexpr Column mailColumns[] = {
    K("KEY"), C("DOCTOR", 6), C("STATE", 1), C("TYPE", 1),
    C("TOPROV", 6), C("TOGROUP", 4),
    C("TONAME", 40), C("FROMPROV", 6), C("FROMGROUP", 4), C("FROMNAME", 40),
    C("SUBJECT", 50),  // the subject field of the mail file header
    D("DATE"), C("TIME", 7),
    C("FILENAME", 64),  // a path relative to the data directory
    N("HEADLEN", 5), N("TEXTLEN", 6),
    M("TEXT"), D("EDITDATE"), STAMPTIME("EDITTIME"),
};
constexpr Tag mailTags[] = {
    T("KEY", "KEY"),
    T("STATE", "DOCTOR+STATE+DTOS(DATE)+TIME"),
    T("DOCTOR", "DOCTOR+DTOS(DATE)+TIME"),
    T("FILENAME", "FILENAME"),
};

// 17
constexpr Column scheduleColumns[] = {
    K("KEY"), K("PATIENT"), K("DOCTORKEY"), C("DOCTOR", 6),
    D("DATE"), C("START", 7),
    C("MINUTES", 4),
    C("REASON", 40),
    L("TOCONFIRM"), L("CONFIRMED"), L("ARRIVED"), L("COMPLETED"), L("NOSHOW"),
    M("NOTE"), D("STAMPDATE"), STAMPTIME("STAMPTIME"),
    C("TYPE", 10), L("RESCHEDULE"), L("HIDDENFLAG"), L("CANCELED"),
    K("RECURID"), K("REFERDR"), L("CLAIMED"),
};
constexpr Tag scheduleTags[] = {
    T("KEY", "KEY"),
    T("DOCTOR", "DOCTOR+DTOS(DATE)+START+KEY"),
    T("DAY", "DOCTOR+DTOS(DATE)+START"),
    T("PATIENT", "PATIENT+DTOS(DATE)+START"),
    T("DATE", "DTOS(DATE)+DOCTOR+START"),
    T("RECURID", "RECURID+DTOS(DATE)"),  // the rest of a series
};

// 18
constexpr Column scheduleNoteColumns[] = {
    K("KEY"), C("DOCTOR", 6), D("DATE"), M("TEXT"),
};
constexpr Tag doctorDayTags[] = {
    T("KEY", "KEY"),
    T("DAY", "DOCTOR+DTOS(DATE)"),
};

// 19
constexpr Column scheduleGroupColumns[] = {
    K("KEY"), C("CODE", 10), C("DESCRIPTIO", 40),
    C("DOCTOR1", 6), C("DOCTOR2", 6), C("DOCTOR3", 6), C("DOCTOR4", 6), C("DOCTOR5", 6),
    C("DOCTOR6", 6), C("DOCTOR7", 6), C("DOCTOR8", 6), C("DOCTOR9", 6), C("DOCTOR10", 6),
};
constexpr Tag scheduleGroupTags[] = {
    T("KEY", "KEY"),
    T("CODE", "UPPER(CODE)"),
};

// 20
constexpr Column doctorHourColumns[] = {
    K("KEY"), C("PROVIDER", 6),
    // Per weekday from Sunday: slot and default length in minutes, then
    // four periods of begin and end time texts.
    C("SUNSLOT", 3), C("SUNDEFLEN", 3), C("SUNBEG1", 7), C("SUNEND1", 7),
    C("SUNBEG2", 7), C("SUNEND2", 7), C("SUNBEG3", 7), C("SUNEND3", 7), C("SUNBEG4", 7), C("SUNEND4", 7),
    C("MONSLOT", 3), C("MONDEFLEN", 3), C("MONBEG1", 7), C("MONEND1", 7),
    C("MONBEG2", 7), C("MONEND2", 7), C("MONBEG3", 7), C("MONEND3", 7), C("MONBEG4", 7), C("MONEND4", 7),
    C("TUESLOT", 3), C("TUEDEFLEN", 3), C("TUEBEG1", 7), C("TUEEND1", 7),
    C("TUEBEG2", 7), C("TUEEND2", 7), C("TUEBEG3", 7), C("TUEEND3", 7), C("TUEBEG4", 7), C("TUEEND4", 7),
    C("WEDSLOT", 3), C("WEDDEFLEN", 3), C("WEDBEG1", 7), C("WEDEND1", 7),
    C("WEDBEG2", 7), C("WEDEND2", 7), C("WEDBEG3", 7), C("WEDEND3", 7), C("WEDBEG4", 7), C("WEDEND4", 7),
    C("THUSLOT", 3), C("THUDEFLEN", 3), C("THUBEG1", 7), C("THUEND1", 7),
    C("THUBEG2", 7), C("THUEND2", 7), C("THUBEG3", 7), C("THUEND3", 7), C("THUBEG4", 7), C("THUEND4", 7),
    C("FRISLOT", 3), C("FRIDEFLEN", 3), C("FRIBEG1", 7), C("FRIEND1", 7),
    C("FRIBEG2", 7), C("FRIEND2", 7), C("FRIBEG3", 7), C("FRIEND3", 7), C("FRIBEG4", 7), C("FRIEND4", 7),
    C("SATSLOT", 3), C("SATDEFLEN", 3), C("SATBEG1", 7), C("SATEND1", 7),
    C("SATBEG2", 7), C("SATEND2", 7), C("SATBEG3", 7), C("SATEND3", 7), C("SATBEG4", 7), C("SATEND4", 7),
    C("OVERBOOK", 3),  // a percentage
};
constexpr Tag doctorHourTags[] = {
    T("KEY", "KEY"),
    T("PROVIDER", "PROVIDER"),
};

// 21
constexpr Column doctorBlockColumns[] = {
    K("KEY"), C("DOCTOR", 6), D("DATE"), C("TEXT", 30),  // "Day Block" and the like
};

// 22
constexpr Column addressColumns[] = {
    K("KEY"), C("CITY", 25), C("PROVINCE", 2), D("EDITDATE"), STAMPTIME("EDITTIME"), C("POSTAL", 7),
};
constexpr Tag addressTags[] = {
    T("KEY", "KEY"),
    T("CITY", "UPPER(CITY)"),
    T("PROVINCE", "PROVINCE+UPPER(CITY)"),
};

// 23
constexpr Column paymentColumns[] = {
    K("PAYKEY"), K("DOCTOR"), K("PATKEY"), K("PAYER"), K("ACCOUNT"), K("STMTKEY"),
    C("PROVIDER", 6), D("PAYDATE"), L("FLAG8"),
    C("REFNO", 20),  // a cheque or receipt reference
    A("AMOUNT"), A("APPLIED"), L("MANUAL"), M("NOTE"),
    D("STAMPDATE"), STAMPTIME("STAMPTIME"),
};
// The applier takes the oldest payment first: the payment date follows the
// node fields.
constexpr Tag paymentTags[] = {
    T("PAYKEY", "PAYKEY"),
    SPARE("SPARE01", "PAYKEY"),
    T("PAYER", "PROVIDER+PAYER+DTOS(PAYDATE)+PAYKEY"),
    T("PROVIDER", "PROVIDER+PAYKEY"),
    T("PATPAYER", "PROVIDER+PATKEY+PAYER+DTOS(PAYDATE)+PAYKEY"),
    T("ACCOUNT", "PROVIDER+ACCOUNT+DTOS(PAYDATE)+PAYKEY"),
    T("DATE", "PROVIDER+DTOS(PAYDATE)+PAYKEY"),
};

// 24
constexpr Column statementColumns[] = {
    K("STMTKEY"), K("DOCTOR"), K("PATKEY"), K("PAYER"), K("ACCOUNT"), K("SOURCEKEY"),
    C("PROVIDER", 6), D("ITEMDATE"), L("ISPAYMENT"),
    C("REFNO", 20),  // a claim number or a payment reference
    A("AMOUNT"), A("PAID"), A("ADJUST"),
};
constexpr Tag statementTags[] = {
    T("STMTKEY", "STMTKEY"),
    T("SOURCE", "SOURCEKEY"),
    T("PATPAYER", "PROVIDER+PATKEY+PAYER+DTOS(ITEMDATE)+STMTKEY"),
    T("ACCOUNT", "PROVIDER+ACCOUNT+DTOS(ITEMDATE)+STMTKEY"),
    T("PATKEY", "PATKEY"),
    T("ACCTKEY", "ACCOUNT"),
    T("PAYER", "PAYER"),
};

// 25
constexpr Column labRequisitionColumns[] = {
    K("KEY"), K("PATIENT"), K("DOCTOR"), K("LAB"), K("XREF"), F("RES05"),
    D("DATE"), C("STATUS", 1), F("RES08"),
    C("REQNO", 8), M("NOTE"), D("STAMPDATE"), STAMPTIME("STAMPTIME"),
    C("PROVIDER", 6),
    C("ACCOUNT", 12),   // as the doctor's laboratory account
    C("PLUGIN", 8),     // a plug-in file name prefix
    C("CODETABLE", 8),  // a DOS file name
    K("REFER"), L("REPORTED"), L("CPP"),
};
constexpr Tag labRequisitionTags[] = {
    T("KEY", "KEY"),
    T("PROVIDER", "PROVIDER+REQNO"),
    T("STATUS", "PROVIDER+STATUS+DTOS(DATE)+REQNO"),
    T("PATIENT", "PATIENT+DTOS(DATE)"),
    T("DOCTOR", "DOCTOR+LAB"),  // a doctor's requisitions, and those with one laboratory
};

// 26
constexpr Column labRequisitionTestColumns[] = {
    K("KEY"), K("REQKEY"), C("TESTCODE", 6), C("FEECODE", 6), C("BOXNO", 2),
    C("DESCRIPTIO", 30), L("CHOSEN"),
    L("FLAG1"), L("FLAG2"), L("FLAG3"), L("FLAG4"),
    C("CODE1", 10), C("CODE2", 10), C("CODE3", 10), C("CODE4", 10),
    L("DONE"), N("SEQNO", 3),
};
constexpr Tag labRequisitionTestTags[] = {
    T("KEY", "KEY"),
    T("REQKEY", "REQKEY+BOXNO+STR(SEQNO,3)"),
};

// 27
constexpr Column labReportColumns[] = {
    K("KEY"), K("PATIENT"), K("DOCTOR"), F("RES03"), K("XREF"), F("RES05"),
    D("DATE"), C("PRIORITY", 1), C("REPORTNO", 8), M("TEXT"),
    D("STATEDATE"), STAMPTIME("STATETIME"), C("PROVIDER", 6),
    C("PLUGIN", 8), C("READSTATE", 1), L("CPP"),
};
constexpr Tag labReportTags[] = {
    T("KEY", "KEY"),
    T("PROVIDER", "PROVIDER+DTOS(DATE)+REPORTNO"),
    T("PRIORITY", "PROVIDER+PRIORITY+DTOS(DATE)+REPORTNO"),
    T("PATIENT", "PATIENT+DTOS(DATE)"),
    T("READ", "PROVIDER+READSTATE+DTOS(DATE)+REPORTNO"),
};

// 28: no part reads or writes its columns; only the key is laid down.
constexpr Column keyOnlyColumns[] = {K("KEY")};
constexpr Tag keyOnlyTags[] = {T("KEY", "KEY")};

// 29
constexpr Column labCrossColumns[] = {
    K("KEY"), K("PATIENT"), K("DOCTOR"), K("ITEMKEY"), D("DATE"), L("ISREPORT"),
    C("NUMBER", 8), C("STATE", 1), C("READSTATE", 1),
};
constexpr Tag labCrossTags[] = {
    T("KEY", "KEY"),
    T("PATIENT", "PATIENT+DTOS(DATE)"),
};

// 30
constexpr Column labListColumns[] = {
    K("KEY"), K("DOCTOR"), K("LAB"),
    C("ACCOUNT", 12),  // the doctor's account number with the laboratory
    C("LABNAME", 10), C("DEFAULT", 1),
};
constexpr Tag labListTags[] = {
    T("KEY", "KEY"),
    T("DOCTOR", "DOCTOR+LAB"),
    T("DRNAME", "DOCTOR+UPPER(LABNAME)"),
};

// 31
constexpr Column labColumns[] = {
    K("KEY"), C("DESC", 40),
    C("NAME", 10),      // a short laboratory name shown in a narrow column
    C("CODETABLE", 8),  // a DOS file name
    C("PLUGIN", 8),     // plug-in file name prefix, "KVOL0"
};
constexpr Tag labTags[] = {
    T("KEY", "KEY"),
    T("NAME", "UPPER(NAME)"),
    T("DESC", "UPPER(DESC)"),
};

// 32
constexpr Column insurerColumns[] = {
    K("KEY"), C("NAME", 40), C("CODE", 10), C("PHONE", 10),
    C("ADDRESS1", 30), C("ADDRESS2", 30), C("CITY", 25), C("PROVINCE", 2), C("POSTAL", 7),
    D("EDITDATE"), STAMPTIME("EDITTIME"),
};
constexpr Tag insurerTags[] = {
    T("KEY", "KEY"),
    T("NAME", "UPPER(NAME)"),
    T("CODE", "CODE"),
};

// 33
constexpr Column prescriptionColumns[] = {
    K("KEY"), K("PATIENT"), K("DOCTOR"), K("DRUG"), K("DIAG"),
    D("DATE"), D("EXPIRY"), C("STATUS", 1), C("RXNO", 8),
    C("QUANTITY", 8), C("DOSE", 8), C("DURATION", 8), C("REPEATS", 3),
    C("SIG", 60), C("INTERVAL", 8), L("CPP"), M("NOTES"),
    D("EDITDATE"), STAMPTIME("EDITTIME"), D("ENDDATE"),
};
constexpr Tag prescriptionTags[] = {
    T("KEY", "KEY"),
    T("DOCTOR", "DOCTOR+DTOS(DATE)"),
    T("DRSTATUS", "DOCTOR+STATUS+DTOS(DATE)"),
    T("PATIENT", "PATIENT+DTOS(DATE)"),
    T("PATDRUG", "PATIENT+DRUG+DTOS(DATE)"),
    T("DRUG", "DRUG"),
};

// 34
constexpr Column prescriptionHistoryColumns[] = {
    K("KEY"), K("PATIENT"), K("DRUG"), D("EXPIRY"),
};
constexpr Tag prescriptionHistoryTags[] = {
    T("KEY", "KEY"),
    SPARE("SPARE01", "KEY"),
    T("PATDRUG", "PATIENT+DRUG+DTOS(EXPIRY)"),
};

// 35
constexpr Column drugColumns[] = {
    K("KEY"), C("DIN", 10), C("CODE", 10), C("TRADE", 30), C("GENERIC", 30),
    C("STRENGTH", 15), C("FORM", 10), C("MANU", 10), C("COST", 10),
    C("SIG", 60), C("INTERVAL", 8), D("EDITDATE"), STAMPTIME("EDITTIME"),
};
constexpr Tag drugTags[] = {
    T("KEY", "KEY"),
    T("TRADE", "UPPER(TRADE)"),
    T("GENERIC", "UPPER(GENERIC)"),
    T("DIN", "DIN"),
    T("CODE", "UPPER(CODE)"),
};

// 36
constexpr Column frequencyColumns[] = {
    K("KEY"), C("CODE", 10), C("DESC", 40), C("INTERVAL", 8),
};
constexpr Tag frequencyTags[] = {
    T("KEY", "KEY"),
    T("CODE", "UPPER(CODE)"),
    T("DESC", "UPPER(DESC)"),
};

// 37
constexpr Column creditColumns[] = {
    K("PATKEY"), C("WCBNO", 12), C("SIN", 11), D("ACCIDENT"),
    C("SURNAME", 25), C("FIRSTNAME", 20),
    C("ADDR1", 30), C("ADDR2", 30), C("CITY", 25), C("PROVINCE", 2), C("POSTAL", 7),
    C("PHONE", 10),
    K("INSURER1"), C("POLICY1", 20), C("CLAIM1", 20), C("ADJSURN1", 25), C("ADJFIRST1", 20),
    C("ADJPHONE1", 10), D("ACCIDENT1"),
    K("INSURER2"), C("POLICY2", 20), C("CLAIM2", 20), C("ADJSURN2", 25), C("ADJFIRST2", 20),
    C("ADJPHONE2", 10), D("ACCIDENT2"),
    K("INSURER3"), C("POLICY3", 20), C("CLAIM3", 20), C("ADJSURN3", 25), C("ADJFIRST3", 20),
    C("ADJPHONE3", 10), D("ACCIDENT3"),
    K("INSURER4"), C("POLICY4", 20), C("CLAIM4", 20), C("ADJSURN4", 25), C("ADJFIRST4", 20),
    C("ADJPHONE4", 10), D("ACCIDENT4"),
    D("STAMPDATE"), STAMPTIME("STAMPTIME"),
    C("PHONEEXT", 5), C("ADJEXT1", 5), C("ADJEXT2", 5), C("ADJEXT3", 5), C("ADJEXT4", 5),
};
constexpr Tag creditTags[] = {T("PATKEY", "PATKEY")};

// 38
constexpr Column patientCodeColumns[] = {
    K("KEY"), N("KIND", 1), C("CODE", 10), D("EDITDATE"), STAMPTIME("EDITTIME"),
};
constexpr Tag patientCodeTags[] = {
    T("KEY", "KEY"),
    T("CODE", "UPPER(CODE)"),
    T("KINDCODE", "STR(KIND,1)+UPPER(CODE)"),
};

// 39
constexpr Column odometerColumns[] = {
    C("SEQNO", 10),  // counter 0; each counter holds the ten digits of 2147483647
    C("CLAIMNO", 10), C("LABREQNO", 10), C("LABREPNO", 10), C("RXNO", 10),
    C("VISITNO", 10), C("CHARTNO", 10), C("MSGFILE", 10), C("LABBATCH", 10),
    C("OBECFILE", 10),
};
constexpr Tag odometerTags[] = {T("SEQNO", "SEQNO")};

// 40
constexpr Column defaultColumns[] = {
    K("KEY"),
    C("LOCATION", 10),  // a four-digit location and a provider number
    C("DESC", 40), M("TEXT"),
};
constexpr Tag defaultTags[] = {
    T("KEY", "KEY"),
    T("LOCATION", "LOCATION+UPPER(DESC)"),
};

// 41
constexpr Column remittanceInfoColumns[] = {
    K("KEY"), K("BATCHSTAMP"), K("DOCTOR"), C("PROVIDER", 6), C("GROUPNO", 4),
    C("KIND", 1),
    A("AMOUNT1"), A("AMOUNT2"), A("AMOUNT3"), A("AMOUNT4"),
    C("TRANSCODE", 2), C("CHEQUE", 1), D("DATE"),
    C("AMOUNT", 12),  // a remittance total can pass ten characters
    C("TEXT", 70),    // the longest message field of a remittance record
    C("FILENAME", 12),
};

// 42
constexpr Column versionColumns[] = {
    K("KEY"), C("VERSION", 20),  // the data version text shown in a caption
};

// 43
constexpr Column commLogColumns[] = {
    K("KEY"), D("DATE"), C("START", 7),
    C("SECONDS", 8),
    C("DESCR", 10),  // "Session", "Snd: MOH", "Rec: OBEC"
    C("FILE", 12), C("SIZE", 10), C("STATUS", 9),
};

// 44
constexpr Column cppColumns[] = {
    K("KEY"), K("PATIENT"), F("RES02"), F("RES03"), F("RES04"),
    C("TYPE", 3),  // "107": a todo or reminder
    C("DESCRIPTIO", 60), C("ACTION", 60), C("STATUS", 1),
    F("RES09"), F("RES10"), F("RES11"), D("DATE"),
};
constexpr Tag cppTags[] = {
    T("KEY", "KEY"),
    SPARE("SPARE01", "KEY"),
    SPARE("SPARE02", "KEY"),
    T("PATIENT", "PATIENT+DTOS(DATE)"),
    T("TYPE", "TYPE+STATUS+DTOS(DATE)"),
};

// 46
constexpr Column cppLookColumns[] = {
    K("KEY"), K("GROUP"), C("CODE", 10), C("DESC", 60),
};
constexpr Tag cppLookTags[] = {
    T("KEY", "KEY"),
    T("CODE", "GROUP+UPPER(CODE)"),
    T("DESC", "GROUP+UPPER(DESC)"),
};

// 47
constexpr Column encounterListColumns[] = {
    K("KEY"), K("GROUP"), C("DESC", 60),
};
constexpr Tag encounterListTags[] = {
    T("KEY", "KEY"),
    T("DESC", "GROUP+UPPER(DESC)"),
};

// 48
constexpr Column reasonColumns[] = {
    K("KEY"), C("CODE", 6), C("DESCRIPTIO", 40),
};
constexpr Tag reasonTags[] = {
    T("KEY", "KEY"),
    T("CODE", "UPPER(CODE)"),
    T("DESC", "UPPER(DESCRIPTIO)"),
};

// 49
constexpr Column visitDiagnosisColumns[] = {
    K("KEY"), K("VISIT"), F("RES02"), C("DIAGNOSIS", 60),
};
constexpr Tag visitDiagnosisTags[] = {
    T("KEY", "KEY"),
    T("VISIT", "VISIT+KEY"),
};

// 50, 51, 55: code lists of the Ministry
constexpr Column explanatoryCodeColumns[] = {
    K("KEY"), C("CODE", 2), C("DESC", 80),
};
constexpr Column specialtyCodeColumns[] = {
    K("KEY"), C("CODE", 2), C("DESC", 60),
};
constexpr Column obecCodeColumns[] = {
    K("KEY"), C("CODE", 2), C("DESC", 80),
};

// 52
constexpr Column reportDumpColumns[] = {
    K("KEY"), K("RUNID"), C("PROVIDER", 6), K("DOCTORKEY"),
    F("RES04"), F("RES05"), F("RES06"),
    C("SLOTTIME", 7), C("SLOTCOUNT", 3), C("SLOTMIN", 4), C("OVERBOOK", 3),
    // Six appointment groups of a slot: time, status letter, patient name.
    C("FOR1", 10), C("S1", 1), C("NAME1", 40),
    C("FOR2", 10), C("S2", 1), C("NAME2", 40),
    C("FOR3", 10), C("S3", 1), C("NAME3", 40),
    C("FOR4", 10), C("S4", 1), C("NAME4", 40),
    C("FOR5", 10), C("S5", 1), C("NAME5", 40),
    C("FOR6", 10), C("S6", 1), C("NAME6", 40),
    C("EC1", 2), C("EC2", 2), C("EC3", 2), C("EC4", 2), C("EC5", 2), C("EC6", 2),
    F("RES35"), F("RES36"), F("RES37"), F("RES38"),
    D("DATE"),
    K("PATKEY1"), K("PATKEY2"), K("PATKEY3"), K("PATKEY4"), K("PATKEY5"), K("PATKEY6"),
    C("REASON1", 40), C("REASON2", 40), C("REASON3", 40),
    C("REASON4", 40), C("REASON5", 40), C("REASON6", 40),
};
constexpr Tag reportDumpTags[] = {
    T("KEY", "KEY"),
    T("RUNID", "RUNID+KEY"),
    T("DATE", "DTOS(DATE)+KEY"),
};

// 53
constexpr Column remittanceHeadColumns[] = {
    K("KEY"), K("BATCHSTAMP"), C("ACCOUNTNO", 8), C("MOHCLAIMNO", 11), C("PROVIDER", 6),
    C("HCPROV", 2),
    C("HEALTHNO", 12),  // the remittance record's field, other provinces' too
    C("VERSION", 2), K("CLAIMKEY"), C("STATUS", 1), A("AMOUNT"), A("PAID"),
    C("SEQNO", 10),
};

// 54
constexpr Column remittanceItemColumns[] = {
    K("KEY"), C("ACCOUNTNO", 8), D("SERVDATE"), C("UNITS", 2), C("FEECODE", 4),
    C("SUFFIX", 1), A("SUBMITTED"), A("PAIDAMT"), C("EXPLCODE", 2), K("ITEMKEY"),
    C("DIAGCODE", 6), C("PERCENT", 6), C("RFLAG", 1), A("FEESUB"), A("FEEPAID"),
    D("RADATE"), C("SEQNO", 10),
};

// 56
constexpr Column errorCodeColumns[] = {
    K("KEY"), C("CODE", 3),
    M("DESC"),  // the Ministry's descriptions run past 254 characters
};

// 57
constexpr Column explanationColumns[] = {
    K("KEY"), K("ITEMKEY"), C("EXPLCODE", 2),
    C("TEXT", 55),  // positions 6-60 of the error report's explanation record
};
constexpr Tag explanationTags[] = {
    T("KEY", "KEY"),
    T("ITEM", "ITEMKEY+EXPLCODE+KEY"),
};

// 58
constexpr Column memoHoldColumns[] = {
    K("KEY"), K("REFKEY"), C("TABLE", 8), M("MEMO1"), M("MEMO2"), M("MEMO3"), M("MEMO4"),
};
constexpr Tag memoHoldTags[] = {
    T("KEY", "KEY"),
    T("TABLE", "TABLE+KEY"),
};

constexpr Table catalogue[] = {
    {1, "FEECODE", feeCodeColumns, feeCodeTags, false},
    {2, "DIAGCODE", diagCodeColumns, codeDescTags, false},
    {3, "SUPERCOD", superCodeColumns, superCodeTags, false},
    {4, "LABCODE0", labCodeColumns, labCodeTags, false},
    {5, "REPORT", reportColumns, reportTags, false},
    {6, "SETUP", setupColumns, setupTags, true},
    {7, "DOCTOR", doctorColumns, doctorTags, false},
    {8, "PATIENT", patientColumns, patientTags, false},
    {9, "CLAIM", claimColumns, claimTags, false},
    {10, "SERVICE", serviceColumns, serviceTags, false},
    {11, "REFER", referColumns, referTags, false},
    {12, "HOSPITAL", hospitalColumns, hospitalTags, false},
    {13, "PROVINCE", provinceColumns, codeTags, false},
    {14, "MONEY", moneyColumns, moneyTags, false},
    {15, "VISIT", visitColumns, visitTags, false},
    {16, "MAIL", mailColumns, mailTags, false},
    {17, "SCHEDULE", scheduleColumns, scheduleTags, false},
    {18, "SCHEDNOT", scheduleNoteColumns, doctorDayTags, false},
    {19, "SCHEDGRP", scheduleGroupColumns, scheduleGroupTags, false},
    {20, "DOCTHOUR", doctorHourColumns, doctorHourTags, false},
    {21, "DOCTBLOC", doctorBlockColumns, doctorDayTags, false},
    {22, "ADDRESS", addressColumns, addressTags, false},
    {23, "PAYMENT", paymentColumns, paymentTags, false},
    {24, "PAYXCLAI", statementColumns, statementTags, false},
    {25, "LABREQ", labRequisitionColumns, labRequisitionTags, false},
    {26, "LABREQTE", labRequisitionTestColumns, labRequisitionTestTags, false},
    {27, "LABREPOR", labReportColumns, labReportTags, false},
    {28, "LABREPDE", keyOnlyColumns, keyOnlyTags, false},
    {29, "LABREQXR", labCrossColumns, labCrossTags, false},
    {30, "LABLIST", labListColumns, labListTags, false},
    {31, "LAB", labColumns, labTags, false},
    {32, "INSURANC", insurerColumns, insurerTags, false},
    {33, "RX", prescriptionColumns, prescriptionTags, false},
    {34, "RXHISTOR", prescriptionHistoryColumns, prescriptionHistoryTags, false},
    {35, "RXCODE", drugColumns, drugTags, false},
    {36, "RXFREQ", frequencyColumns, frequencyTags, false},
    {37, "CREDIT", creditColumns, creditTags, false},
    {38, "PATCODE", patientCodeColumns, patientCodeTags, false},
    {39, "ODOMETER", odometerColumns, odometerTags, true},
    {40, "DEFAULT", defaultColumns, defaultTags, false},
    {41, "RAINFO", remittanceInfoColumns, keyOnlyTags, false},
    {42, "VERSION", versionColumns, keyOnlyTags, true},
    {43, "RASLOG", commLogColumns, keyOnlyTags, false},
    {44, "CPP", cppColumns, cppTags, false},
    {45, "CPPFORM", keyOnlyColumns, keyOnlyTags, false},
    {46, "CPPLOOK", cppLookColumns, cppLookTags, false},
    {47, "ENCNT", encounterListColumns, encounterListTags, false},
    {48, "REAPPT", reasonColumns, reasonTags, false},
    {49, "VISITDIA", visitDiagnosisColumns, visitDiagnosisTags, false},
    {50, "EXCODE", explanatoryCodeColumns, codeTags, false},
    {51, "SPECCODE", specialtyCodeColumns, codeDescTags, false},
    {52, "RPTDUMP", reportDumpColumns, reportDumpTags, false},
    {53, "RAHEAD", remittanceHeadColumns, keyOnlyTags, false},
    {54, "RAITEM", remittanceItemColumns, keyOnlyTags, false},
    {55, "OBECCODE", obecCodeColumns, codeTags, false},
    {56, "ERRCODE", errorCodeColumns, codeTags, false},
    {57, "EXPCODE", explanationColumns, explanationTags, false},
    {58, "MEMOHOLD", memoHoldColumns, memoHoldTags, false},
};

static_assert(std::size(catalogue) == lastTableId - firstTableId + 1);

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::span<const Table> tables() { return catalogue; }

const Table* tableById(int id) {
  if (id < firstTableId || id > lastTableId) return nullptr;
  return &catalogue[id - firstTableId];
}

const Table* tableByName(std::string_view name) {
  for (const Table& table : catalogue) {
    if (sameName(table.pName, name)) return &table;
  }
  return nullptr;
}

int columnNumber(const Table& table, std::string_view name) {
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (sameName(table.columns[i].pName, name)) return static_cast<int>(i);
  }
  return -1;
}

int recordLength(const Table& table) {
  int length = 1;
  for (const Column& column : table.columns) length += column.width;
  return length;
}

bool hasMemo(const Table& table) {
  for (const Column& column : table.columns) {
    if (column.type == FieldType::Memo) return true;
  }
  return false;
}

}  // namespace schema
