/*
 * Invents a small medical practice and hands it, row by row, to a RowTarget. DemoWriter::write
 * runs the table writers in a fixed order because later ones use what earlier ones collected:
 * hospital, insurer and referrer keys, then doctors, then patients, then claims. The claims in
 * turn collect the monthly batches and the remitted claims that writeBatchRows and
 * writeRemittances turn into rows. Keys come from one shared counter and the variety from one
 * seeded generator, so an added row or random draw changes the rows after it. The final counter
 * values go back to the caller.
 */
#include "tools/mkdata/DemoPractice.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/mkdata/AccountPractice.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DemoRandom.h"
#include "tools/mkdata/HealthNumber.h"

namespace mkdata {
namespace {

// Fixed payer values outside the counter's run: generated keys start at 2000000001, so they do not
// meet these three.
constexpr const char* ministryPayer = "0000000000";
constexpr const char* privatePayer = "9999999999";
constexpr const char* wcbInsurer = "1111111111";
// Counters start at ten digits, so keys sort as text and the numbers cut
// from them are never short.
constexpr long long counterStart = 2000000000LL;

// The texts point at string literals. The key is empty until writeDoctors draws one, and the later
// writers refer to the doctor by it.
struct Doctor {
  const char* pSurname;
  const char* pFirstName;
  const char* pProvider;
  const char* pGroup;
  const char* pSpecialty;
  const char* pAlias;
  std::string key;
};

// Fees are whole cents, so sums stay exact until amountText formats them. Type 1 codes are kept
// for specialists by fits(), and type 4 codes get RULECHECK even without a limit. The weight is a
// relative share for pickFee, not a percentage.
struct FeeCode {
  const char* pCode;
  const char* pDescription;
  int feeCents;
  int feeType;
  bool needsReferral;
  bool needsHospital;
  bool needsDiagnosis;
  int weight;
};

// A code and its text, the common shape of the lists that writeNamedCodes stores.
struct NamedCode {
  const char* pCode;
  const char* pDescription;
};

// The postal lead is the first two characters of a code, which postalCode completes; the area code
// goes in front of seven random digits.
struct City {
  const char* pName;
  const char* pPostalLead;
  const char* pAreaCode;
};

// The order matters as well as the weights: pickFee walks the list from the top, so moving a line
// changes which code a given random draw lands on.
const FeeCode feeCodes[] = {
    {"A001", "MINOR ASSESSMENT", 2170, 0, false, false, true, 6},
    {"A003", "GENERAL ASSESSMENT", 7720, 0, false, false, true, 4},
    {"A004", "GENERAL RE-ASSESSMENT", 3375, 0, false, false, true, 4},
    {"A007", "INTERMEDIATE ASSESSMENT", 3370, 0, false, false, true, 30},
    {"A008", "MINI ASSESSMENT", 1175, 0, false, false, true, 6},
    {"A130", "COMPREHENSIVE ASSESSMENT - INTERNAL MEDICINE", 14890, 1, true, false, true, 2},
    {"A131", "COMPLEX MEDICAL SPECIFIC RE-ASSESSMENT", 8020, 1, true, false, true, 2},
    {"A135", "CONSULTATION - INTERNAL MEDICINE", 15750, 1, true, false, true, 3},
    {"A138", "PARTIAL ASSESSMENT - INTERNAL MEDICINE", 3420, 1, false, false, true, 2},
    {"C003", "GENERAL ASSESSMENT - IN HOSPITAL", 7720, 0, false, true, true, 1},
    {"C004", "GENERAL RE-ASSESSMENT - IN HOSPITAL", 3375, 0, false, true, true, 1},
    {"C007", "SUBSEQUENT VISIT - IN HOSPITAL", 3070, 0, false, true, true, 1},
    {"K005", "PRIMARY MENTAL HEALTH CARE - PER UNIT", 6275, 0, false, false, true, 3},
    {"K013", "COUNSELLING - INDIVIDUAL CARE", 6275, 0, false, false, true, 2},
    {"K017", "ANNUAL HEALTH EXAMINATION - CHILD", 4255, 0, false, false, true, 2},
    {"K131", "PERIODIC HEALTH VISIT - ADULT", 5075, 0, false, false, true, 2},
    {"G365", "PAPANICOLAOU SMEAR - PERIODIC", 675, 4, false, false, false, 2},
    {"G538", "OTHER IMMUNIZATION - SOLE REASON", 450, 4, false, false, false, 2},
    {"G590", "INFLUENZA AGENT", 450, 4, false, false, false, 3},
    {"G700", "BASIC FEE-PER-VISIT PREMIUM FOR TRAY", 500, 2, false, false, false, 3},
    {"Z101", "INCISION AND DRAINAGE OF ABSCESS", 2490, 3, false, false, true, 1},
    {"Z113", "BIOPSY OF SKIN LESION", 3450, 3, false, false, true, 1},
    {"Z117", "CHEMOTHERAPY OF SKIN LESION", 1045, 3, false, false, true, 1},
    {"E542", "TRAY FEE - SURGICAL PROCEDURE IN OFFICE", 1150, 2, false, false, false, 1},
};

// The Ministry's billing limits of some codes, so that the claim's billing
// rules can be tried on the demo practice; a blank limit does not apply.
struct FeeLimits {
  const char* pCode;
  // Each pair is a FEECODE column name and the text stored in it.
  std::vector<std::pair<const char*, const char*>> columns;
};

// The codes have to match feeCodes exactly, since limitsOf finds them by text. A code missing
// here, such as A004, simply has no limits.
const FeeLimits feeLimits[] = {
    {"A001", {{"DAYMAX", "1"}}},
    {"A003", {{"FREQMAX", "1"}, {"FREQDAYS", "365"}, {"SUBSTITUTE", "A004"}}},
    {"A007", {{"DAYMAX", "1"}}},
    {"A008", {{"DAYMAX", "1"}}},
    {"A131", {{"REVIEW", "T"}}},
    {"A135", {{"FREQMAX", "1"}, {"FREQDAYS", "365"}, {"SUBSTITUTE", "A138"}}},
    {"C007", {{"STAYMAX", "30"}, {"CLAIMMAX", "1"}}},
    {"K013", {{"FREQMAX", "3"}, {"FREQDAYS", "365"}}},
    {"K017", {{"MAXAGEYRS", "17"}}},
    {"K131", {{"MINAGEYRS", "18"}, {"FREQMAX", "1"}, {"FREQDAYS", "365"}}},
    {"G365", {{"SEX", "F"}, {"MINAGEYRS", "15"}}},
    {"G590", {{"FREQMAX", "1"}, {"FREQDAYS", "365"}}},
    {"E542", {{"CLAIMMAX", "1"}}},
};

// Compares the text and not the pointers, because equal literals need not share an address.
// Returns null for a code without limits, which the caller tests.
const FeeLimits* limitsOf(const char* pCode) {
  for (const FeeLimits& limits : feeLimits) {
    if (std::string(limits.pCode) == pCode) return &limits;
  }
  return nullptr;
}

const NamedCode diagnosticCodes[] = {
    {"250.00", "DIABETES MELLITUS"},          {"401.00", "ESSENTIAL HYPERTENSION"},
    {"272.00", "DISORDERS OF LIPID METABOLISM"}, {"244.00", "ACQUIRED HYPOTHYROIDISM"},
    {"300.00", "ANXIETY NEUROSIS"},           {"311.00", "DEPRESSION"},
    {"346.00", "MIGRAINE"},                   {"382.00", "OTITIS MEDIA"},
    {"414.00", "ISCHAEMIC HEART DISEASE"},     {"428.00", "CONGESTIVE HEART FAILURE"},
    {"460.00", "ACUTE NASOPHARYNGITIS"},       {"462.00", "ACUTE PHARYNGITIS"},
    {"466.00", "ACUTE BRONCHITIS"},            {"493.00", "ASTHMA"},
    {"599.00", "URINARY TRACT INFECTION"},     {"692.00", "DERMATITIS AND ECZEMA"},
    {"715.00", "OSTEOARTHRITIS"},              {"724.00", "LUMBAR STRAIN, LUMBAGO"},
    {"780.00", "FATIGUE, MALAISE"},            {"786.00", "CHEST PAIN"},
    {"789.00", "ABDOMINAL PAIN"},              {"895.00", "FAMILY PLANNING"},
    {"896.00", "IMMUNIZATION"},                {"916.00", "WELL BABY CARE"},
    {"917.00", "ANNUAL HEALTH EXAMINATION"},
};

// The Ministry's error codes that the demo's claims and its error report
// carry, so that a claim's rejection reasons read in words. Written after
// every other table, so that the keys of the rows before stay as they were.
const NamedCode errorCodes[] = {
    {"EH1", "SERVICE DATE IS BEFORE THE PATIENT'S ELIGIBILITY BEGINS"},
    {"AC4", "REFERRING PROVIDER NUMBER NOT ACCEPTED FOR THIS SERVICE"},
};

const NamedCode provinces[] = {
    {"ON", "ONTARIO"},         {"QC", "QUEBEC"},           {"NS", "NOVA SCOTIA"},
    {"NB", "NEW BRUNSWICK"},   {"MB", "MANITOBA"},         {"BC", "BRITISH COLUMBIA"},
    {"PE", "PRINCE EDWARD ISLAND"}, {"SK", "SASKATCHEWAN"}, {"AB", "ALBERTA"},
    {"NF", "NEWFOUNDLAND"},    {"NT", "NORTHWEST TERRITORIES"}, {"YT", "YUKON"},
    {"XX", "NO HEALTH CARD"},
};

const NamedCode specialties[] = {
    {"00", "FAMILY PRACTICE AND GENERAL PRACTICE"}, {"01", "ANAESTHESIA"},
    {"02", "DERMATOLOGY"},         {"03", "GENERAL SURGERY"},
    {"06", "ORTHOPAEDIC SURGERY"}, {"12", "EMERGENCY MEDICINE"},
    {"13", "INTERNAL MEDICINE"},   {"18", "NEUROLOGY"},
    {"19", "PSYCHIATRY"},          {"20", "OBSTETRICS AND GYNAECOLOGY"},
    {"23", "OPHTHALMOLOGY"},       {"24", "OTOLARYNGOLOGY"},
    {"26", "PAEDIATRICS"},         {"35", "UROLOGY"},
    {"60", "CARDIOLOGY"},
};

const NamedCode hospitals[] = {
    {"1801", "ST. MICHAEL'S HOSPITAL"}, {"1423", "TORONTO WESTERN HOSPITAL"},
    {"3910", "NORTH YORK GENERAL HOSPITAL"}, {"3642", "MARKHAM STOUFFVILLE HOSPITAL"},
    {"1144", "SCARBOROUGH GENERAL HOSPITAL"}, {"4205", "MACKENZIE HEALTH"},
};

const City cities[] = {
    {"TORONTO", "M4", "416"},   {"TORONTO", "M6", "416"}, {"NORTH YORK", "M2", "416"},
    {"SCARBOROUGH", "M1", "416"}, {"MARKHAM", "L3", "905"}, {"RICHMOND HILL", "L4", "905"},
    {"MISSISSAUGA", "L5", "905"}, {"BRAMPTON", "L6", "905"}, {"OAKVILLE", "L6", "905"},
    {"VAUGHAN", "L4", "905"},
};

// Surnames, first names and streets are drawn by index using the array's size, so lengthening a
// list is allowed but changes the names drawn from the same seed.
const char* const surnames[] = {
    "SMITH",    "BROWN",   "TREMBLAY", "MARTIN",  "ROY",      "WILSON",   "MACDONALD", "GAGNON",
    "JOHNSON",  "TAYLOR",  "CAMPBELL", "ANDERSON", "LEBLANC", "LEE",      "WHITE",     "THOMPSON",
    "YOUNG",    "WONG",    "SINGH",    "PATEL",   "NGUYEN",   "CHEN",     "KELLY",     "MORIN",
    "STEWART",  "MURPHY",  "ROBINSON", "CLARK",   "WALKER",   "SCOTT",    "KING",      "MITCHELL",
    "ROSS",     "FRASER",  "REID",     "GRANT",   "HUGHES",   "BOUCHER",  "FORTIN",    "GIRARD",
    "KOWALSKI", "NOVAK",   "ROSSI",    "RUSSO",   "SILVA",    "COSTA",    "MULLER",    "SCHMIDT",
    "OBRIEN",   "RYAN",    "DOYLE",    "HAMILTON", "GRAHAM",  "HENDERSON", "FERGUSON",  "WOOD",
    "LAVOIE",   "BERGERON", "PELLETIER", "COTE",
};

const char* const maleNames[] = {
    "JOHN",  "DAVID",  "MICHAEL", "ROBERT", "JAMES",  "WILLIAM", "RICHARD", "THOMAS",
    "PAUL",  "MARK",   "DANIEL",  "PETER",  "GEORGE", "KEVIN",   "BRIAN",   "JASON",
    "RYAN",  "ANDREW", "ERIC",    "STEVEN", "MATTHEW", "PIERRE", "LUC",     "RAJ",
};

const char* const femaleNames[] = {
    "MARY",    "SUSAN",  "LINDA",   "KAREN",  "PATRICIA", "JENNIFER", "ELIZABETH", "BARBARA",
    "MARGARET", "LISA",  "NANCY",   "SANDRA", "DONNA",    "CAROL",    "MICHELLE",  "SARAH",
    "LAURA",   "EMILY",  "JESSICA", "MARIE",  "NATHALIE", "PRIYA",    "MEI",       "ANNA",
};

const char* const streets[] = {
    "YONGE ST",   "BLOOR ST W",  "QUEEN ST E",   "KING ST W",     "DUNDAS ST W", "BATHURST ST",
    "SPADINA AVE", "DANFORTH AVE", "EGLINTON AVE E", "SHEPPARD AVE W", "FINCH AVE E", "LAWRENCE AVE W",
    "HIGHWAY 7",  "MAJOR MACKENZIE DR", "STEELES AVE E", "MAIN ST",  "CHURCH ST",   "ELM ST",
};

const char* const appointmentReasons[] = {
    "FOLLOW-UP",  "ANNUAL PHYSICAL", "BLOOD PRESSURE CHECK", "FLU SHOT",        "SORE THROAT",
    "BACK PAIN",  "PRESCRIPTION RENEWAL", "TEST RESULTS",   "WELL BABY VISIT", "COUGH",
    "DIABETES REVIEW", "SKIN RASH",  "COUNSELLING",          "EAR ACHE",        "CONSULTATION",
};

const NamedCode appointmentCodes[] = {
    {"FU", "FOLLOW-UP"}, {"PE", "ANNUAL PHYSICAL"}, {"BP", "BLOOD PRESSURE CHECK"},
    {"FLU", "FLU SHOT"}, {"RX", "PRESCRIPTION RENEWAL"}, {"RES", "TEST RESULTS"},
    {"CON", "CONSULTATION"}, {"WB", "WELL BABY VISIT"},
};

// Right-aligned in ten characters with two decimals: 3370 gives "     33.70". Amounts stay in
// cents everywhere else, so the division happens only here, for display.
std::string amountText(long long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%10.2f", static_cast<double>(cents) / 100.0);
  return text;
}

// Draws one digit at a time, so leading zeros can occur and the text has exactly count characters.
std::string digits(DemoRandom& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random.below(10));
  return text;
}

// "1000000 + seconds of the day" as the seven characters a time field holds.
std::string timeText(int minutesOfDay) { return std::to_string(1000000 + minutesOfDay * 60); }

// A for January to L for December, as used in the batch file names.
char monthLetter(int dayNumber) { return static_cast<char>('A' + civilDate(dayNumber).month - 1); }

// Hands out ascending ten-digit numbers as text. The start value itself is not handed out: the
// first next() gives 2000000001, and text() gives the last number used, or the start when there
// was none.
class Counter {
 public:
  Counter() : value_(counterStart) {}
  std::string next() { return std::to_string(++value_); }
  std::string text() const { return std::to_string(value_); }

 private:
  long long value_;
};

class DemoWriter {
  // What the later writers need to know of a patient already written. The doctor is an index into
  // doctors_ and the birth a day number; health number and version stay empty when the patient has
  // no card.
  struct Patient {
    std::string key;
    bool isFemale = false;
    bool hasCard = true;
    int doctor = 0;
    int birth = 0;
    std::string surname;
    std::string healthNo;
    std::string version;
    // The day of the patient's first workers' compensation claim; 0 none.
    int wcbDay = 0;
  };

 public:
  // Keeps references to the target and the options, so both must outlive the writer. The seed
  // alone sets the random sequence.
  DemoWriter(RowTarget& target, const DemoOptions& options)
      : target_(target), options_(options), random_(options.seed) {}

  // Runs the writers in order and stops at the first that fails, naming the refusing table from
  // failedTable_. The order carries two promises: lists of keys exist before they are drawn from,
  // and tables added at the end do not shift the keys of earlier rows.
  bool write(DemoCounters& counters, std::string& error) {
    bool ok = writeCodeTables() && writeDoctors() && writePatients() && writeClaims() &&
              writeAppointments() && writePatientCodes() && writeAccounts() && writeInsuranceParticulars() &&
              writeReports() && writeEncounters() && writePrescriptions() && writeLaboratory() &&
              writeScheduleDay() && writeScheduleGroup() && writeRemittances() &&
              writeNamedCodes("ERRCODE", errorCodes, false);
    if (!ok) {
      error = "the demo table " + failedTable_ + " refused a row";
      return false;
    }
    // These two hold the last number used, since Counter steps before it answers.
    counters.values[0] = keys_.text();
    counters.values[1] = claimNumbers_.text();
    // The rest begin at the common start; 4, 5 and 6 are then replaced, because the demo used
    // numbers of those kinds as well.
    for (int i = 2; i <= 9; ++i) counters.values[i] = std::to_string(counterStart);
    // The last number used: nextPrescription_ is one ahead, so six prescriptions give 2000000006.
    counters.values[4] = std::to_string(2000000000LL + nextPrescription_ - 1);
    // Unlike the counters above, this and the chart number hold the next free number: after nine
    // visits it is 0010.
    counters.values[5] = visitNumberText(nextVisitNumber_);
    counters.values[6] = std::to_string(nextChart_);
    return true;
  }

 private:
  // The single way rows leave the writer, apart from those of writeAccountPractice. It remembers
  // the table of a refused row, so that callers need only return false.
  bool put(const Row& row) {
    if (target_.append(row.table(), row.values())) return true;
    failedTable_ = row.table().pName;
    return false;
  }

  // The result of the lookup is dereferenced unchecked, so the name must be a table of the
  // catalogue.
  Row rowOf(const char* pTable) { return Row(*schema::tableByName(pTable)); }

  // Every row carries the stamp of the day before the practice is seen.
  void stamp(Row& row, const char* pDate, const char* pTime) {
    // The time is in seconds since midnight, from 28800 (8:00) up to 61199, just before 17:00.
    // Each call takes one random draw, so stamping a table that was not stamped before would
    // change the rows after it.
    row.set(pDate, dateText(options_.today - 1)).set(pTime, std::to_string(8 * 3600 + random_.below(9 * 3600)));
  }

  // The system's own reports (their templates go into the RPT folder): the
  // general reports and queries of the Reports/Queries window and the
  // context reports of the documents and lists, by their document numbers.
  bool writeReports() {
    // The members with defaults come last so that most lines of the table below can leave them
    // out; a line that sets a later one has to spell out those before it.
    struct Report {
      const char* pDocu;
      const char* pDescription;
      const char* pTemplate;
      const char* pHelp1;
      const char* pHelp2;
      bool needDoctor = false;
      bool needPatient = false;
      const char* pOverride = "";
      bool isQuery = false;
    };
    // The template is the name, without extension, of a file in the RPT folder, and several
    // documents may share one. The lines under 10000 are the general reports; the others carry the
    // number of the document they belong to.
    const Report reports[] = {
        {"10000", "Claims by Doctor", "CLAIMDR", "The claims of a date range by billing doctor,",
         "with the amounts billed and paid."},
        {"10000", "Patient List", "PATLIST", "The active patients in name order,", "from a first surname on."},
        {"10000", "Doctor's Claims", "CLAIMLST", "The claims of a date range of each doctor chosen;",
         "Input: a status letter, or blank for every status.", true},
        {"10000", "Patient Statement", "STATEMNT", "A patient's claims of a date range with each doctor",
         "chosen, for the payer chosen: billed, paid and owing.", true, true, "40810"},
        {"10000", "Patient Query", "PATQRY", "The active patients the Input selects, for example",
         "{PATIENT.SEX} = \"F\" and {PATIENT.CITY} = \"TORONTO\"", false, false, "", true},
        {"10000", "Post R.A. Processing", "POSTRA", "The remittance items paid between the dates,",
         "by doctor and claim, with the explanatory codes."},
        {"10000", "Invalid Health #'s", "INVALHN", "The patients whose eligibility answer between",
         "the dates found their health number invalid."},
        {"20100", "Patient List", "PATLIST", "", ""},
        {"20200", "Claims List", "CLAIMLST", "", ""},
        {"20210", "Claims List", "CLAIMLST", "", ""},
        {"20220", "Claims List", "CLAIMLST", "", ""},
        {"20230", "Claims List", "CLAIMLST", "", ""},
        {"20240", "Claims List", "CLAIMLST", "", ""},
        {"20400", "Laboratory Requisitions", "LABLIST", "", ""},
        {"20500", "Prescriptions", "RXLIST", "", ""},
        {"20600", "Encounters", "ENCLIST", "", ""},
        {"20800", "Payments List", "PAYLIST", "", ""},
        {"20820", "Payments List", "PAYLIST", "", ""},
        {"20830", "Payments List", "PAYLIST", "", ""},
        {"20840", "Payments List", "PAYLIST", "", ""},
        {"30100", "Patient Information", "PATINFO", "", ""},
        {"30210", "Claim", "CLAIMRPT", "", ""},
        {"30220", "Claim", "CLAIMRPT", "", ""},
        {"30230", "Claim", "CLAIMRPT", "", ""},
        {"30240", "Claim", "CLAIMRPT", "", ""},
        {"30400", "Laboratory Requisition", "LABREQ", "", ""},
        {"30500", "Prescription", "RXSLIP", "", ""},
        {"30700", "Appointment", "APPTSLIP", "", ""},
        {"30820", "Cash Receipt", "RECEIPT", "", ""},
        {"30830", "Cash Receipt", "RECEIPT", "", ""},
        {"30840", "Cash Receipt", "RECEIPT", "", ""},
        {"31000", "Batch Report", "BATCHRPT", "The claims a Ministry batch carried,", "by billing doctor."},
        {"31100", "Post R.A. Processing", "POSTRA", "What a remittance run said of each claim", "and item."},
        {"20700", "Daily Schedule", "DAYSCHED", "The doctor's day as the daily schedule", "summary shows it."},
        {"40810", "Patient Statement", "PAYSTMT", "", ""},
        {"40820", "Patient Statement", "PAYSTMT", "", ""},
        {"40830", "Patient Statement", "PAYSTMT", "", ""},
        {"40840", "Patient Statement", "PAYSTMT", "", ""},
        {"50100", "Doctors", "DOCLIST", "", ""},
        {"50200", "Referring Doctors", "REFLIST", "", ""},
        {"50500", "Fee Codes", "FEELIST", "", ""},
        {"50600", "Drug Codes", "DRUGLIST", "", ""},
        {"60100", "Invalid Health #'s", "INVALHN", "", ""},
        {"60200", "Held Memos", "MEMOHELD", "", ""},
    };
    Row row = rowOf("REPORT");
    for (const Report& r : reports) {
      // The Row object is reused, so it is cleared first; otherwise a column not set this time
      // would keep the previous row's value. The other writers follow the same pattern.
      row.clear();
      row.set("KEY", keys_.next()).set("DOCU", r.pDocu).set("DESCRIPTIO", r.pDescription);
      row.set("TEMPLATE", r.pTemplate).set("NEEDDOCTOR", r.needDoctor).set("COPIES", "1").set("NOPROMPT", false);
      row.set("NEEDPATIEN", r.needPatient).set("HELP1", r.pHelp1).set("HELP2", r.pHelp2).set("QUERY", r.isQuery);
      // TYPE repeats what QUERY says, as a letter, so both are taken from isQuery and cannot
      // disagree.
      row.set("OVERRIDE", r.pOverride).set("TYPE", r.isQuery ? "Q" : "R").set("BEEP", false);
      stamp(row, "STAMPDATE", "STAMPTIME");
      if (!put(row)) return false;
    }
    return true;
  }

  // Writes the lists the other tables refer to. It must run first: it fills hospitalKeys_,
  // insurerKeys_ and referrerKeys_, and writeDoctors takes the first hospital key without checking
  // that there is one.
  bool writeCodeTables() {
    Row fee = rowOf("FEECODE");
    for (const FeeCode& code : feeCodes) {
      fee.clear();
      fee.set("KEY", keys_.next()).set("CODE", code.pCode).set("DESC", code.pDescription);
      fee.set("FEETYPE", std::to_string(code.feeType)).set("BASEASSIST", "0").set("BASEANESTH", "0");
      fee.set("NEEDREFER", code.needsReferral).set("NEEDHOSP", code.needsHospital);
      // One flag of the code table serves both columns: a code that needs a hospital also needs an
      // admission date.
      fee.set("NEEDADMIT", code.needsHospital).set("NEEDDIAG", code.needsDiagnosis);
      fee.set("AMOUNT1", amountText(code.feeCents)).set("AMOUNT2", amountText(0));
      // Only the specialist codes, type 1, repeat their fee in the third amount; the others store
      // zero there.
      fee.set("AMOUNT3", amountText(code.feeType == 1 ? code.feeCents : 0));
      // The private fee is a fifth higher, in whole cents: 3370 + 674 = 4044. writeClaims adds the
      // same fifth to private claims, so the two should change together.
      fee.set("PRIVATEFEE", amountText(code.feeCents + code.feeCents / 5)).set("AMOUNT4", amountText(0));
      fee.set("PREMIUM", "0.0");
      // The flag the fee-code window works out on save: a technical fee or
      // any limit (a substitute alone is no rule).
      bool isRuled = code.feeType == 4;
      if (const FeeLimits* limits = limitsOf(code.pCode)) {
        for (const auto& [pColumn, pValue] : limits->columns) {
          fee.set(pColumn, pValue);
          // A003 is ruled because of its frequency limit, not its substitute. A004, with no limits
          // and type 0, is not ruled, while G538 is ruled by its type 4 alone.
          isRuled = isRuled || std::string(pColumn) != "SUBSTITUTE";
        }
      }
      fee.set("RULECHECK", isRuled);
      stamp(fee, "EDITDATE", "EDITTIME");
      if (!put(fee)) return false;
    }
    if (!writeNamedCodes("DIAGCODE", diagnosticCodes, true)) return false;
    if (!writeNamedCodes("PROVINCE", provinces, false)) return false;
    if (!writeNamedCodes("SPECCODE", specialties, false)) return false;
    if (!writeNamedCodes("HOSPITAL", hospitals, true, "HOSPNO")) return false;
    // Reads the keys writeNamedCodes has just noted. keyOf_ is shared by the code tables and keyed
    // by the code text alone, so reading it directly after the hospitals are written avoids a
    // later table's equal code taking the place.
    for (const NamedCode& code : hospitals) hospitalKeys_.push_back(keyOf_[code.pCode]);
    if (!writeInsurers() || !writeReferrers()) return false;
    Row reason = rowOf("REAPPT");
    for (const NamedCode& code : appointmentCodes) {
      reason.clear();
      reason.set("KEY", keys_.next()).set("CODE", code.pCode).set("DESCRIPTIO", code.pDescription);
      if (!put(reason)) return false;
    }
    Row address = rowOf("ADDRESS");
    for (const City& city : cities) {
      address.clear();
      address.set("KEY", keys_.next()).set("CITY", city.pName).set("PROVINCE", "ON");
      // Completes the lead to a full code: M4 gives M4A 1A1. No random draw is needed here.
      address.set("POSTAL", std::string(city.pPostalLead) + "A 1A1");
      stamp(address, "EDITDATE", "EDITTIME");
      if (!put(address)) return false;
    }
    return true;
  }

  // The practice's own lists for the patients' three code fields, by kind.
  bool writePatientCodes() {
    // The kind, 0 to 2, says which of the three code fields a code belongs to.
    const struct {
      int kind;
      const char* pCode;
    } codes[] = {{0, "DIABETIC"}, {0, "HYPERTENS"}, {0, "ASTHMA"}, {1, "SMOKER"}, {1, "NONSMOKER"},
                 {2, "FLUSHOT"},  {2, "RECALL"}};
    Row code = rowOf("PATCODE");
    for (const auto& c : codes) {
      code.clear();
      code.set("KEY", keys_.next()).set("KIND", std::to_string(c.kind)).set("CODE", c.pCode);
      stamp(code, "EDITDATE", "EDITTIME");
      if (!put(code)) return false;
    }
    return true;
  }

  // Stores a whole list, with its size taken from the array type. The flag isStamped must be false
  // for tables without the edit columns, and pCodeColumn covers a table that names its code column
  // differently, as HOSPITAL does.
  template <std::size_t n>
  bool writeNamedCodes(const char* pTable, const NamedCode (&codes)[n], bool isStamped,
                       const char* pCodeColumn = "CODE") {
    Row row = rowOf(pTable);
    for (const NamedCode& code : codes) {
      row.clear();
      std::string key = keys_.next();
      // Noted before the row is put, and overwritten when a later list uses the same code.
      keyOf_[code.pCode] = key;
      row.set("KEY", key).set(pCodeColumn, code.pCode).set("DESC", code.pDescription);
      if (isStamped) stamp(row, "EDITDATE", "EDITTIME");
      if (!put(row)) return false;
    }
    return true;
  }

  bool writeInsurers() {
    struct Insurer {
      const char* pName;
      const char* pCode;
    };
    const Insurer insurers[] = {
        {"WORKPLACE SAFETY AND INSURANCE BOARD", "WCB"},
        {"GREAT-WEST LIFE", "GWL"},
        {"SUN LIFE FINANCIAL", "SUN"},
        {"MANULIFE FINANCIAL", "MAN"},
    };
    Row row = rowOf("INSURANC");
    for (const Insurer& insurer : insurers) {
      row.clear();
      // The first line of the list gets the fixed workers' compensation key and draws none from
      // the counter. WCB must therefore stay first: claims refer to it by that constant, and
      // writeAccounts leaves it out by the same value.
      std::string key = insurerKeys_.empty() ? std::string(wcbInsurer) : keys_.next();
      insurerKeys_.push_back(key);
      row.set("KEY", key).set("NAME", insurer.pName).set("CODE", insurer.pCode);
      // The area code 800 and seven random digits make the usual ten digits of a phone number.
      row.set("PHONE", "800" + digits(random_, 7)).set("CITY", "TORONTO").set("PROVINCE", "ON");
      stamp(row, "EDITDATE", "EDITTIME");
      if (!put(row)) return false;
    }
    return true;
  }

  // Writes twelve referring doctors and keeps their keys, from which patients and specialist
  // claims then draw.
  bool writeReferrers() {
    Row row = rowOf("REFER");
    // One specialty per referrer, so the list must have as many entries as the loop below has
    // turns.
    const char* const referrerSpecialties[] = {"13", "03", "06", "19", "20", "23", "24", "26", "60", "02", "18", "35"};
    for (int i = 0; i < 12; ++i) {
      row.clear();
      std::string key = keys_.next();
      referrerKeys_.push_back(key);
      const City& city = cities[random_.below(static_cast<int>(std::size(cities)))];
      // Steps through the surnames by seven from index 3, giving 3, 10, 17 and so on. With 60
      // surnames the twelve picks are all different, and no random draw is spent on them.
      row.set("KEY", key).set("SURNAME", surnames[(i * 7 + 3) % std::size(surnames)]);
      // Names alternate between the two lists by the loop index, which stays below the length of
      // both.
      row.set("FIRSTNAME", i % 2 ? femaleNames[i] : maleNames[i]);
      // The remainder is taken before the addition, so the number has six digits: the first is
      // 107919 and the twelfth 195028.
      row.set("DOCTORNO", std::to_string(100000 + 7919 * (i + 1) % 900000));
      row.set("PHONE", city.pAreaCode + digits(random_, 7)).set("CITY", city.pName);
      row.set("PROVINCE", "ON").set("ADDRESS1", std::to_string(random_.between(1, 999)) + " " + streets[i]);
      row.set("POSTAL", postalCode(city)).set("SPECIALTY", referrerSpecialties[i]);
      stamp(row, "EDITDATE", "EDITTIME");
      if (!put(row)) return false;
    }
    return true;
  }

  // Adds letter, blank, digit, letter, digit to the city's two characters, as in M4K 2B7. It takes
  // four random draws in a fixed order, one statement each, so the same seed gives the same code.
  std::string postalCode(const City& city) {
    std::string code = city.pPostalLead;
    code += static_cast<char>('A' + random_.below(26));
    code += ' ';
    code += static_cast<char>('0' + random_.below(10));
    code += static_cast<char>('A' + random_.below(26));
    code += static_cast<char>('0' + random_.below(10));
    return code;
  }

  // Writes the doctors with their office hours and stores each new key back in doctors_. It needs
  // the hospital keys and must run before the patients, who are assigned to a doctor by index.
  bool writeDoctors() {
    // Three doctors, and batches_ has one map for each: adding a fourth means enlarging that array
    // too. The first digit of the specialty decides whether the doctor counts as a specialist, so
    // only 13 does here.
    doctors_ = {
        {"HARTLEY", "SUSAN", "012345", "0000", "00", "SH", ""},
        {"OKAFOR", "DANIEL", "023456", "0000", "00", "DO", ""},
        {"LAM", "GRACE", "034567", "0000", "13", "GL", ""},
    };
    Row doctor = rowOf("DOCTOR");
    Row hours = rowOf("DOCTHOUR");
    // Taken by reference, so that the key is stored in the vector and the doctor's position can be
    // found from its address.
    for (Doctor& d : doctors_) {
      d.key = keys_.next();
      doctor.clear();
      doctor.set("KEY", d.key).set("SURNAME", d.pSurname).set("FIRSTNAME", d.pFirstName);
      doctor.set("PROVIDER", d.pProvider).set("GROUPNO", d.pGroup).set("SPECIALTY", d.pSpecialty);
      doctor.set("ALIAS", d.pAlias).set("SUFFIX", "A").set("MOHOFFICE", "N").set("PAYEE", "P");
      doctor.set("HOSPITAL", hospitalKeys_[0]).set("CITY", "TORONTO").set("PROVINCE", "ON");
      doctor.set("POSTAL", "M4W 2N4").set("ADDRESS1", "1200 YONGE ST").set("ADDRESS2", "SUITE 300");
      // Adds 100 plus the doctor's position, so the numbers end in 0100, 0101 and 0102.
      doctor.set("PHONE", "4169220" + std::to_string(100 + (&d - doctors_.data())));
      // A specialty starting with 1 gets the internal medicine defaults, the others the general
      // practice visit and no default diagnosis.
      doctor.set("DEFDIAG", d.pSpecialty[0] == '1' ? "401.00" : "").set("DEFFEE", d.pSpecialty[0] == '1' ? "A138" : "A007");
      // The first doctor receives the Ministry's files through the inbox;
      // the others bill by diskette.
      doctor.set("NORAS", &d != doctors_.data()).set("RASPEND", false);
      // Only the doctor who uses the inbox gets this value, which comes from the options; the
      // column stays empty for the others.
      if (&d == doctors_.data()) doctor.set("RASPASSWD", options_.dialUpPassword);
      stamp(doctor, "EDITDATE", "EDITTIME");
      if (!put(doctor)) return false;

      hours.clear();
      // Keyed by provider number and not by the doctor's key, so the two rows are joined through
      // that number.
      hours.set("KEY", keys_.next()).set("PROVIDER", d.pProvider);
      // Weekday d keeps its slot, default length and periods from column
      // d * 10 + 2 on: Monday to Friday 9:00-12:00 and 13:00-17:00.
      for (int day = 1; day <= 5; ++day) {
        // Monday starts at column 12 and Friday at 52, and six columns are filled from there. The
        // columns are addressed by number, so the layout of DOCTHOUR must not change under this
        // loop. The first period starts at timeText(540), which is 1000000 + 32400 = 1032400.
        int first = day * 10 + 2;
        hours.set(first, "15").set(first + 1, "15");
        hours.set(first + 2, timeText(9 * 60)).set(first + 3, timeText(12 * 60));
        hours.set(first + 4, timeText(13 * 60)).set(first + 5, timeText(17 * 60));
      }
      if (!put(hours)) return false;
    }
    return true;
  }

  // One laboratory every demo doctor sends to by default, with tests in the
  // first requisition boxes and a few more for the grid ("00").
  bool writeLaboratory() {
    // The type is the number of a box on the requisition as two digits. Several tests may share a
    // box or a fee code, as the two glucose tests share box 01.
    const struct {
      const char* pCode;
      const char* pFee;
      const char* pType;
      const char* pDescription;
      bool isPrivate;
    } tests[] = {
        {"GLUF", "L111", "01", "GLUCOSE - FASTING", false},
        {"GLUR", "L112", "01", "GLUCOSE - RANDOM", false},
        {"CREA", "L065", "02", "CREATININE", false},
        {"URIC", "L252", "03", "URIC ACID", false},
        {"NA", "L254", "04", "SODIUM", false},
        {"K", "L251", "05", "POTASSIUM", false},
        {"CL", "L058", "06", "CHLORIDE", false},
        {"AST", "L223", "07", "AST (SGOT)", false},
        {"ALP", "L191", "08", "ALKALINE PHOSPHATASE", false},
        {"CHOL", "L057", "10", "CHOLESTEROL - TOTAL", false},
        {"TRIG", "L249", "11", "TRIGLYCERIDES", false},
        {"TSH", "L247", "12", "THYROID STIMULATING HORMONE", false},
        {"UA", "L253", "13", "URINALYSIS - CHEMICAL", false},
        {"HGB", "L030", "15", "HEMOGLOBIN", false},
        {"WBC", "L030", "16", "WHITE BLOOD CELL COUNT", false},
        {"PT", "L445", "18", "PROTHROMBIN TIME - INR", false},
        {"HCG", "L482", "19", "PREGNANCY TEST - URINE", false},
        {"RUB", "L221", "21", "RUBELLA SCREEN", false},
        {"UCUL", "L301", "29", "URINE CULTURE", false},
        {"FERR", "L081", "00", "FERRITIN", false},
        {"B12", "L248", "00", "VITAMIN B12", false},
        {"HBA1C", "L093", "00", "HEMOGLOBIN A1C", false},
        {"PSA", "L357", "00", "PROSTATE SPECIFIC ANTIGEN", true},
        {"VITD", "L606", "00", "VITAMIN D - 25 HYDROXY", true},
    };
    Row code = rowOf("LABCODE0");
    for (const auto& t : tests) {
      code.clear();
      code.set("KEY", keys_.next()).set("LABCODE", t.pCode).set("FEECODE", t.pFee).set("REQTYPE", t.pType);
      code.set("DESC", t.pDescription).set("PRIVATE", t.isPrivate).set("EXTRA3", false).set("EXTRA4", false);
      code.set("EXTRA5", false);
      stamp(code, "EDITDATE", "EDITTIME");
      if (!put(code)) return false;
    }
    // Drawn before the row is built because the list rows below point back to the laboratory with
    // it.
    const std::string labKey = keys_.next();
    Row lab = rowOf("LAB");
    lab.set("KEY", labKey).set("DESC", "CITY MEDICAL LABORATORIES").set("NAME", "CITYLAB");
    // CODETABLE names the table filled above, so the two names must agree.
    lab.set("CODETABLE", "LABCODE0").set("PLUGIN", "KVOL0");
    if (!put(lab)) return false;
    Row list = rowOf("LABLIST");
    for (const Doctor& d : doctors_) {
      list.clear();
      list.set("KEY", keys_.next()).set("DOCTOR", d.key).set("LAB", labKey);
      // The account is the letter C and the provider number, for example C012345, so each doctor
      // has a different one.
      list.set("ACCOUNT", std::string("C") + d.pProvider).set("LABNAME", "CITYLAB").set("DEFAULT", "D");
      if (!put(list)) return false;
    }
    return true;
  }

  // Draws a first digit from 1 to 9 and eight more, then adds the check digit computed over those
  // nine, giving ten digits. The set remembers what was given out; when insert finds the number
  // already there, the loop draws again, so no two patients share one.
  std::string uniqueHealthNumber() {
    for (;;) {
      std::string first = std::to_string(random_.between(1, 9)) + digits(random_, 8);
      std::string number = first + static_cast<char>('0' + healthNumberCheckDigit(first));
      if (healthNumbers_.insert(number).second) return number;
    }
  }

  // Writes the patients and keeps a short copy of each for the claims, appointments and visits.
  // Each patient takes a varying number of random draws, because some fields are drawn only when a
  // condition holds.
  bool writePatients() {
    Row patient = rowOf("PATIENT");
    patients_.reserve(options_.patients);
    for (int i = 0; i < options_.patients; ++i) {
      patient.clear();
      Patient p;
      p.key = keys_.next();
      p.isFemale = random_.percent(52);
      // An index, not a key: the later writers use it to look in doctors_ and to find a doctor's
      // own patients.
      p.doctor = random_.below(static_cast<int>(doctors_.size()));
      // Ages from newborn to 95, more adults than children.
      int ageDays = random_.percent(15) ? random_.below(18 * 365) : random_.between(18 * 365, 95 * 365);
      // The age is counted in days with 365 to the year, so leap days make the real age slightly
      // less than the number of years drawn.
      p.birth = options_.today - ageDays;
      const City& city = cities[random_.below(static_cast<int>(std::size(cities)))];
      // Two in a hundred have no card. They get province XX and no health number, and writeClaims
      // bills them privately.
      p.hasCard = !random_.percent(2);
      patient.set("PATKEY", p.key).set("BIRTHDATE", dateText(p.birth));
      p.surname = surnames[random_.below(static_cast<int>(std::size(surnames)))];
      patient.set("SURNAME", p.surname);
      patient.set("FIRSTNAME", p.isFemale ? femaleNames[random_.below(static_cast<int>(std::size(femaleNames)))]
                                          : maleNames[random_.below(static_cast<int>(std::size(maleNames)))]);
      if (p.hasCard) {
        p.healthNo = uniqueHealthNumber();
        patient.set("HEALTHNO", p.healthNo).set("HCPROV", "ON");
        std::string& version = p.version;
        version += static_cast<char>('A' + random_.below(26));
        version += static_cast<char>('A' + random_.below(26));
        // Expires from 30 days to about five years ahead, so no demo card has run out on the day
        // the practice is seen.
        patient.set("VERSION", version).set("EXPIRY", dateText(options_.today + random_.between(30, 5 * 365)));
      } else {
        patient.set("HCPROV", "XX");
      }
      // Chart numbers run on from 1001 without gaps; the next free one ends up in the counters.
      patient.set("SEX", p.isFemale ? "F" : "M").set("CHARTNO", std::to_string(nextChart_++));
      patient.set("PHONENO", city.pAreaCode + digits(random_, 7));
      if (random_.percent(30)) patient.set("BUSNO", city.pAreaCode + digits(random_, 7));
      patient.set("ADDR1", std::to_string(random_.between(1, 2999)) + " " +
                               streets[random_.below(static_cast<int>(std::size(streets)))]);
      patient.set("CITY", city.pName).set("PROVINCE", "ON").set("POSTAL", postalCode(city));
      patient.set("DOCTORKEY", doctors_[p.doctor].key);
      if (random_.percent(10)) patient.set("REFERKEY", referrerKeys_[random_.below(static_cast<int>(referrerKeys_.size()))]);
      if (random_.percent(3)) patient.set("STATUS", "V");
      // Every twentieth patient's health number was found invalid by an
      // eligibility answer of the last weeks (no random draw, so that the
      // rows written after stay as they were).
      if (p.hasCard && i % 20 == 7) {
        // Patient 7 has today's date, patient 27 yesterday's and so on, up to 19 days back before
        // it starts over. This replaces a status V set just above.
        patient.set("STATUS", "R").set("OBECRESP", "05").set("OBECDATE", dateText(options_.today - (i / 20) % 20));
      }
      patient.set("INACTIVE", false).set("DECEASED", false);
      stamp(patient, "EDITDATE", "EDITTIME");
      if (!put(patient)) return false;
      // Added only once the row was accepted, so each entry here stands for a stored patient.
      patients_.push_back(p);
    }
    return true;
  }

  // Picks a code with a chance in proportion to its weight, among those that fit the doctor. The
  // first pass adds up the weights and the second walks the same list, so both must use the same
  // test.
  const FeeCode& pickFee(bool isSpecialist) {
    int total = 0;
    for (const FeeCode& code : feeCodes) {
      if (fits(code, isSpecialist)) total += code.weight;
    }
    // For a family doctor the weights add up to 76. A pick of 10 passes A001 (6, leaving 4) and
    // A003 (4, leaving 0) and lands on A004; picks 14 to 43 give A007.
    int pick = random_.below(total);
    for (const FeeCode& code : feeCodes) {
      if (!fits(code, isSpecialist)) continue;
      if (pick < code.weight) return code;
      pick -= code.weight;
    }
    // Only needed to give the function a result on each path: the pick is below the total, so the
    // loop returns first.
    return feeCodes[0];
  }

  // Specialists bill any code that is not type 0, plus the K codes; the others bill all but type
  // 1. The in-hospital C codes are type 0 and so go to family doctors only.
  static bool fits(const FeeCode& code, bool isSpecialist) {
    return isSpecialist ? code.feeType != 0 || code.pCode[0] == 'K' : code.feeType != 1;
  }

  // A claim's state follows its age: old claims were paid or archived, the
  // last weeks' are batched or waiting, with some errors and rejections.
  char claimStatus(int ageDays, bool isPrivate) {
    // Private claims are settled by age alone and take no random draw.
    if (isPrivate) return ageDays > 365 ? 'A' : 'C';
    if (ageDays > 365) return 'A';
    // From 61 to 365 days: one in twenty rejected, the others paid.
    if (ageDays > 60) return random_.percent(5) ? 'R' : 'E';
    if (ageDays > 30) {
      int roll = random_.below(100);
      // From 31 to 60 days, out of a hundred: rolls 0 to 5 give X, 6 to 8 give O and the remaining
      // 91 give T, the status DemoInbox collects.
      return roll < 6 ? 'X' : roll < 9 ? 'O' : 'T';
    }
    // Up to 30 days old: one in ten is incomplete and then gets no diagnosis in writeClaims.
    return random_.percent(10) ? 'I' : 'C';
  }

  // One item as the remittance will report it, already in the text form the columns take.
  struct RemittedItem {
    std::string itemKey, feeCode, servDate, units, diagCode, submitted, paid, explCode;
  };
  // Holds a claim until writeRemittances runs at the very end, because its rows must not take keys
  // in the middle of the claims.
  struct RemittedClaim {
    std::string raStamp, claimKey, claimNo, mohClaimNo, provider, healthNo, version, status, amount, paid;
    int paidDay = 0;
    std::vector<RemittedItem> items;
  };

  // The claims of one doctor and one month travel together. The stamps link claims to their MONEY
  // rows, and the counts grow while claims are written, so they are complete only when writeClaims
  // has gone through all patients.
  struct Batch {
    std::string stamp;
    std::string raStamp;
    std::string fileName;
    std::string raFileName;
    int sentDay = 0;
    int paidDay = 0;
    int claims = 0;
    int records = 0;
  };

  // One Ministry batch and one remittance run per doctor and month.
  Batch& batchFor(int doctor, int claimDay) {
    CivilDate date = civilDate(claimDay);
    // Counts months across years, so that the same month of two years gives two batches.
    int monthIndex = date.year * 12 + date.month - 1;
    auto& byMonth = batches_[doctor];
    auto found = byMonth.find(monthIndex);
    // References into a std::map stay valid when other months are added, so the caller may keep a
    // pointer to the batch while it writes the claim.
    if (found != byMonth.end()) return found->second;
    Batch& batch = byMonth[monthIndex];
    // For December the year goes up by one and 12 % 12 + 1 gives month 1; for March, 3 % 12 + 1
    // gives 4.
    int firstOfNext = dayNumber({date.month == 12 ? date.year + 1 : date.year, date.month % 12 + 1, 1});
    // Sent on the 3rd of the following month and paid on the 18th.
    batch.sentDay = firstOfNext + 2;
    batch.paidDay = firstOfNext + 17;
    // Both stamps come from the shared key counter, so opening a batch uses up two keys between
    // those of the claim and its items.
    batch.stamp = keys_.next();
    batch.raStamp = keys_.next();
    char name[32];
    // For the first doctor's March claims, sent in April, the name is HD012345.001 when it is his
    // or her first batch. The map entry already exists at this point, so the size counts this
    // batch too. Numbers follow the order in which months come up, not the calendar.
    std::snprintf(name, sizeof name, "H%c%s.%03d", monthLetter(batch.sentDay), doctors_[doctor].pProvider,
                  static_cast<int>(byMonth.size()) % 1000);
    batch.fileName = name;
    // The remittance file shares the provider and number and differs in the first two letters: P
    // and the month of payment.
    name[0] = 'P';
    name[1] = monthLetter(batch.paidDay);
    batch.raFileName = name;
    return batch;
  }

  // Writes one to seven claims for each patient, with items, statement row and, for settled
  // private claims, a receipt. The items go out before their claim because the amounts are summed
  // along the way and because DemoInbox expects that order. The patient is changed here too: the
  // first board claim sets wcbDay.
  bool writeClaims() {
    Row claim = rowOf("CLAIM");
    Row item = rowOf("SERVICE");
    Row statement = rowOf("PAYXCLAI");
    Row payment = rowOf("PAYMENT");
    for (Patient& p : patients_) {
      int claimCount = random_.between(1, 7);
      for (int c = 0; c < claimCount; ++c) {
        int ageDays = random_.between(0, 540);
        int claimDay = options_.today - ageDays;
        // No claim comes before birth: for a baby the day moves forward, and the status below is
        // worked out from the moved day.
        if (claimDay < p.birth) claimDay = p.birth;
        // Four in five claims go to the patient's own doctor; the others draw from all doctors,
        // which can give the same one again.
        int doctor = random_.percent(80) ? p.doctor : random_.below(static_cast<int>(doctors_.size()));
        const Doctor& d = doctors_[doctor];
        bool isSpecialist = d.pSpecialty[0] != '0';
        // Nobody without a card can be billed to the Ministry. Because of the short circuit, such
        // a patient takes no draw here.
        bool isPrivate = !p.hasCard || random_.percent(3);
        bool isWcb = !isPrivate && random_.percent(2);
        char status = claimStatus(options_.today - claimDay, isPrivate);
        std::string claimKey = keys_.next();
        // Drawn now because the claim row names its statement row before that row is written.
        std::string statementKey = keys_.next();
        // Drops the leading 20 and keeps eight digits: 2000000001 becomes 00000001.
        std::string claimNumber = claimNumbers_.next().substr(2, 8);
        // R is left out: a rejected claim went through a remittance but was paid nothing.
        bool isPaid = status == 'E' || status == 'A';
        bool isBatched = isPaid || status == 'T' || status == 'X' || status == 'R';
        const char* pPayer = isPrivate ? privatePayer : isWcb ? wcbInsurer : ministryPayer;
        int payProgram = isPrivate ? 3 : isWcb ? 1 : 0;
        // Keeps the first board claim in the order written; writeInsuranceParticulars uses it as
        // the accident date.
        if (isWcb && !p.wcbDay) p.wcbDay = claimDay;

        // Private claims have no batch at all, while board claims travel in the Ministry's. The
        // pointer is therefore tested before each use, and asking for the batch creates it when
        // the month is new.
        Batch* pBatch = (isBatched && !isPrivate) ? &batchFor(doctor, claimDay) : nullptr;
        bool isHospital = random_.percent(4);
        bool isReferred = isSpecialist && random_.percent(70);
        std::string referKey = isReferred ? referrerKeys_[random_.below(static_cast<int>(referrerKeys_.size()))] : "";
        // One diagnosis is drawn for the whole claim, even if its status then keeps it off the
        // items.
        const NamedCode& diag = diagnosticCodes[random_.below(static_cast<int>(std::size(diagnosticCodes)))];

        long long amount = 0;
        long long paid = 0;
        RemittedClaim remitted;
        int itemCount = random_.between(1, 4);
        // A claim with an in-hospital code is a hospital claim, so that
        // its file carries the hospital's master number.
        bool isHospitalByCode = false;
        for (int i = 0; i < itemCount; ++i) {
          const FeeCode& fee = pickFee(isSpecialist);
          // Set only when the claim was not a hospital claim by draw, so at most one of the two
          // flags is true and the hospital and admission columns are set once.
          if (fee.needsHospital && !isHospital) isHospitalByCode = true;
          // Only the K codes can count two units.
          int units = fee.pCode[0] == 'K' ? random_.between(1, 2) : 1;
          long long cents = static_cast<long long>(fee.feeCents) * units;
          // The fifth is added after the units: two units of 6275 are 12550, plus 2510 makes
          // 15060.
          if (isPrivate) cents += cents / 5;
          long long itemPaid = isPaid ? cents : 0;
          amount += cents;
          paid += itemPaid;
          item.clear();
          const std::string itemKey = keys_.next();
          item.set("ITEMKEY", itemKey).set("CLAIMKEY", claimKey).set("FEECODE", fee.pCode);
          item.set("SUFFIX", "A");
          // An incomplete claim has no diagnosis on any item. Otherwise the first item carries it
          // even when its code does not ask for one, as do the items whose code does.
          const std::string diagCode = status != 'I' && (fee.needsDiagnosis || i == 0) ? diag.pCode : "";
          item.set("DIAGCODE", diagCode);
          item.set("UNITS", std::to_string(units)).set("PERCENT", "100");
          item.set("NEEDREFER", fee.needsReferral).set("NEEDHOSP", fee.needsHospital);
          item.set("NEEDADMIT", fee.needsHospital).set("NEEDDIAG", fee.needsDiagnosis);
          item.set("PATKEY", p.key).set("SERVDATE", dateText(claimDay));
          item.set("FEESUB", amountText(cents)).set("FEEPAID", amountText(itemPaid));
          // Only paid items of a batched claim have a remittance date; private ones have no batch
          // to take it from.
          if (isPaid && pBatch) item.set("RADATE", dateText(pBatch->paidDay));
          item.set("PAYPROG", std::to_string(payProgram)).set("DOCTOR", d.key);
          item.set("ENTRYDATE", dateText(claimDay)).set("RULEFLAG", false);
          if (status == 'R') item.set("EXPLCODE", "35");
          if (!put(item)) return false;
          // Noted for each claim, as it is simpler than deciding early; the notes are dropped
          // below unless the claim was remitted.
          remitted.items.push_back({itemKey, fee.pCode, dateText(claimDay), std::to_string(units), diagCode,
                                    amountText(cents), amountText(itemPaid),
                                    status == 'R' ? "35" : ""});
          // Counts items, and the line after the loop counts the claim, for the batch's
          // description.
          if (pBatch) ++pBatch->records;
        }
        if (pBatch) ++pBatch->claims;
        if (isPrivate && status == 'A') paid = amount;

        claim.clear();
        claim.set("CLAIMKEY", claimKey).set("DOCTOR", d.key).set("PATKEY", p.key).set("PAYER", pPayer);
        // A private claim is charged to the patient's own account, so the account is the patient's
        // key.
        if (isPrivate) claim.set("ACCOUNT", p.key);
        claim.set("REFERKEY", referKey);
        if (isHospital) claim.set("HOSPKEY", hospitalKeys_[random_.below(static_cast<int>(hospitalKeys_.size()))]);
        // Uses the first hospital and the claim's own day, without random draws.
        if (isHospitalByCode) claim.set("HOSPKEY", hospitalKeys_[0]);
        if (pBatch) claim.set("BATCHREF", pBatch->stamp);
        // Only claims a remittance has dealt with, paid or rejected, refer to its run. Claims in
        // status T or X carry the batch reference alone.
        if (pBatch && (isPaid || status == 'R')) {
          claim.set("RAREF", pBatch->raStamp).set("RADATE", dateText(pBatch->paidDay));
          claim.set("RAFILE", pBatch->raFileName);
          remitted.mohClaimNo = digits(random_, 11);
          claim.set("MOHCLAIMNO", remitted.mohClaimNo);
        }
        claim.set("STMTKEY", statementKey).set("CLAIMDATE", dateText(claimDay));
        // Admitted up to two days before the claim, so the admission is not later than the
        // service.
        if (isHospital) claim.set("ADMITDATE", dateText(claimDay - random_.below(3)));
        if (isHospitalByCode) claim.set("ADMITDATE", dateText(claimDay));
        claim.set("ENTRYDATE", dateText(claimDay)).set("STATUS", std::string(1, status));
        claim.set("PAYPROG", std::to_string(payProgram)).set("STANDARD", false);
        claim.set("REFERRED", isReferred).set("INHOSP", isHospital || isHospitalByCode).set("MANREVIEW", false);
        claim.set("CLAIMNO", claimNumber).set("PAID", amountText(paid)).set("FLAG24", false);
        claim.set("AMOUNT", amountText(amount)).set("ADJUST", amountText(0));
        claim.set("EDITDATE", dateText(claimDay)).set("EDITTIME", std::to_string(9 * 3600 + random_.below(8 * 3600)));
        claim.set("FLAG34", false);
        if (status == 'X') {
          claim.set("ERRCODE1", "EH1").set("EDTERROR", true).set("EDTDATE", dateText(claimDay + 35));
        } else {
          claim.set("EDTERROR", false);
        }
        if (!put(claim)) return false;
        // Paid or rejected claims whose run lies in the past are kept for writeRemittances. This
        // matches the test in writeBatchRows, so that remitted claims have a run row with the same
        // stamp.
        if (pBatch && (isPaid || status == 'R') && pBatch->paidDay <= options_.today) {
          remitted.raStamp = pBatch->raStamp;
          remitted.paidDay = pBatch->paidDay;
          remitted.claimKey = claimKey;
          remitted.claimNo = claimNumber;
          remitted.provider = d.pProvider;
          remitted.healthNo = p.healthNo;
          remitted.version = p.version;
          remitted.status = std::string(1, status);
          remitted.amount = amountText(amount);
          remitted.paid = amountText(paid);
          // Moved because the object is not used again; the next claim starts with a fresh one.
          remitted_.push_back(std::move(remitted));
        }

        statement.clear();
        statement.set("STMTKEY", statementKey).set("DOCTOR", d.key).set("PATKEY", p.key).set("PAYER", pPayer);
        if (isPrivate) statement.set("ACCOUNT", p.key);
        // SOURCEKEY points back to the claim and STMTKEY is the value the claim row carries, so
        // the two can be found from either side.
        statement.set("SOURCEKEY", claimKey).set("PROVIDER", d.pProvider).set("ITEMDATE", dateText(claimDay));
        statement.set("ISPAYMENT", false).set("REFNO", claimNumber).set("AMOUNT", amountText(amount));
        statement.set("PAID", amountText(paid)).set("ADJUST", amountText(0));
        if (!put(statement)) return false;

        // The receipt comes a week after the claim. Among private claims only those in status A,
        // older than a year, have a paid amount, so the others get none. The statement Row is
        // handed over for reuse, which is fine because it is cleared before each fill.
        if (isPrivate && paid > 0 && !writePrivatePayment(payment, statement, d, p, claimDay + 7, paid))
          return false;
      }
    }
    // Comes after all patients, when the batch counts are final.
    return writeBatchRows();
  }

  // The patients' insurance particulars: the workers' compensation number of
  // every patient with a board claim, and a private insurer with a policy
  // for every tenth patient, so that the insurer document and the patient's
  // insurer pick list have something to show. No random draw: the rows
  // written before stay as they were.
  bool writeInsuranceParticulars() {
    Row credit = rowOf("CREDIT");
    // The first insurer is the board, so it is not counted among the private ones; with no other
    // insurer, nobody is insured.
    const std::size_t privateInsurers = insurerKeys_.size() > 1 ? insurerKeys_.size() - 1 : 0;
    for (std::size_t i = 0; i < patients_.size(); ++i) {
      const Patient& p = patients_[i];
      // Patients 4, 14, 24 and so on.
      const bool isInsured = privateInsurers && i % 10 == 4;
      if (!p.wcbDay && !isInsured) continue;
      // The last seven characters of the key: 2000000123 gives 0000123, hence W0000123 and
      // P-0000123. Different keys thus give different numbers as long as their last seven digits
      // differ.
      const std::string tail = p.key.substr(p.key.size() > 7 ? p.key.size() - 7 : 0);
      credit.clear();
      credit.set("PATKEY", p.key);
      if (p.wcbDay) credit.set("WCBNO", "W" + tail).set("ACCIDENT", dateText(p.wcbDay));
      if (isInsured) {
        // Index 0 is skipped. With three private insurers, patients 4, 14 and 24 get insurers 1, 2
        // and 3, and patient 34 gets insurer 1 again.
        credit.set("SURNAME", p.surname).set("INSURER1", insurerKeys_[1 + (i / 10) % privateInsurers]);
        credit.set("POLICY1", "P-" + tail).set("ACCIDENT1", dateText(options_.today - 30));
      }
      // A fixed time in place of stamp(), which would take a random draw.
      credit.set("STAMPDATE", dateText(options_.today - 1)).set("STAMPTIME", std::to_string(9 * 3600));
      if (!put(credit)) return false;
    }
    return true;
  }

  bool writeAccounts() {
    // With nothing asked for, no key or draw is used, so the rows after it are the same as without
    // this step.
    if (options_.accountClaims == 0 && options_.accountPayments == 0) return true;
    AccountPeople people;
    for (const Doctor& d : doctors_) people.doctors.push_back({d.key, d.pProvider});
    for (const Patient& p : patients_) people.patients.push_back({p.key, p.doctor});
    for (const std::string& key : insurerKeys_) {
      // The board is not offered as a payer of these account claims.
      if (key != wcbInsurer) people.insurers.push_back(key);
    }
    people.today = options_.today;
    // Both functions draw from this writer's counters, so the added rows continue the same number
    // runs. They hold this object's address and are valid only while it lives.
    people.nextKey = [this] { return keys_.next(); };
    people.nextClaimNumber = [this] { return claimNumbers_.next(); };
    // The rows go to the target directly and not through put, so failedTable_ is handed over to be
    // filled in.
    return writeAccountPractice(target_, people, options_.accountClaims, options_.accountPayments, random_,
                                failedTable_);
  }

  // The patient's cash receipt for a paid private claim, with its own
  // statement item.
  bool writePrivatePayment(Row& payment, Row& statement, const Doctor& d, const Patient& p, int day,
                           long long cents) {
    std::string paymentKey = keys_.next();
    std::string statementKey = keys_.next();
    payment.clear();
    payment.set("PAYKEY", paymentKey).set("DOCTOR", d.key).set("PATKEY", p.key).set("PAYER", privatePayer);
    payment.set("ACCOUNT", p.key).set("STMTKEY", statementKey).set("PROVIDER", d.pProvider);
    payment.set("PAYDATE", dateText(day)).set("FLAG8", false).set("REFNO", "CASH");
    // The applied amount equals the whole payment, so nothing of it is left open.
    payment.set("AMOUNT", amountText(cents)).set("APPLIED", amountText(cents)).set("MANUAL", false);
    payment.set("STAMPDATE", dateText(day)).set("STAMPTIME", std::to_string(10 * 3600));
    if (!put(payment)) return false;
    statement.clear();
    statement.set("STMTKEY", statementKey).set("DOCTOR", d.key).set("PATKEY", p.key).set("PAYER", privatePayer);
    // Here SOURCEKEY is the payment, and ISPAYMENT tells it from the claim rows in the same table.
    statement.set("ACCOUNT", p.key).set("SOURCEKEY", paymentKey).set("PROVIDER", d.pProvider);
    statement.set("ITEMDATE", dateText(day)).set("ISPAYMENT", true).set("REFNO", "CASH");
    statement.set("AMOUNT", amountText(cents)).set("PAID", amountText(cents)).set("ADJUST", amountText(0));
    return put(statement);
  }

  // Writes one row for each batch sent and one for each remittance run, from the totals gathered
  // in writeClaims.
  bool writeBatchRows() {
    Row money = rowOf("MONEY");
    for (std::size_t doctor = 0; doctor < doctors_.size(); ++doctor) {
      // The map is ordered by month, so a doctor's rows come out in calendar order although the
      // batches were opened in the order claims were drawn.
      for (auto& [month, batch] : batches_[doctor]) {
        money.clear();
        money.set("KEY", keys_.next()).set("DOCTOR", doctors_[doctor].key);
        // Claims first, then items: 12 claims with 30 items read "Batch (12 : 30)".
        money.set("DESCR", "Batch (" + std::to_string(batch.claims) + " : " + std::to_string(batch.records) + ")");
        money.set("FILENAME", batch.fileName).set("DATE", dateText(batch.sentDay)).set("KIND", "A");
        money.set("STAMP", batch.stamp).set("ROWTYPE", "1").set("EDTSTATUS", "Accepted");
        money.set("CORRECTED", false);
        if (!put(money)) return false;
        // A batch of recent claims may be waiting for its payment day; it then has only the first
        // of the two rows.
        if (batch.paidDay > options_.today) continue;
        money.clear();
        money.set("KEY", keys_.next()).set("DOCTOR", doctors_[doctor].key).set("DESCR", "R.A. Processing");
        std::string runName = batch.raFileName;
        // The run is listed under the remittance file's name with R for P: PD012345.001 becomes
        // RD012345.001.
        runName[0] = 'R';
        money.set("FILENAME", runName).set("DATE", dateText(batch.paidDay)).set("KIND", "B");
        money.set("STAMP", batch.raStamp).set("ROWTYPE", "2").set("CORRECTED", false);
        if (!put(money)) return false;
      }
    }
    return true;
  }

  // What the remittance runs said of the claims they paid or rejected: a
  // claim header row and a row per item, found together by the claim number
  // and the header's sequence number. Written last, so that the keys of the
  // rows before stay as they were.
  bool writeRemittances() {
    Row head = rowOf("RAHEAD");
    Row item = rowOf("RAITEM");
    for (const RemittedClaim& c : remitted_) {
      // One number is stored in the header and in each of its items, and ties them together. The
      // header's own KEY is drawn separately.
      const std::string sequence = keys_.next();
      head.clear();
      head.set("KEY", keys_.next()).set("BATCHSTAMP", c.raStamp).set("ACCOUNTNO", c.claimNo);
      head.set("MOHCLAIMNO", c.mohClaimNo).set("PROVIDER", c.provider).set("HCPROV", "ON");
      head.set("HEALTHNO", c.healthNo).set("VERSION", c.version).set("CLAIMKEY", c.claimKey);
      head.set("STATUS", c.status).set("AMOUNT", c.amount).set("PAID", c.paid).set("SEQNO", sequence);
      if (!put(head)) return false;
      for (const RemittedItem& i : c.items) {
        item.clear();
        item.set("KEY", keys_.next()).set("ACCOUNTNO", c.claimNo).set("SERVDATE", i.servDate);
        item.set("UNITS", i.units).set("FEECODE", i.feeCode).set("SUFFIX", "A").set("SUBMITTED", i.submitted);
        item.set("PAIDAMT", i.paid).set("EXPLCODE", i.explCode).set("ITEMKEY", i.itemKey);
        // The submitted and paid amounts fill two pairs of columns with the same values.
        item.set("DIAGCODE", i.diagCode).set("PERCENT", "100").set("FEESUB", i.submitted).set("FEEPAID", i.paid);
        item.set("RADATE", dateText(c.paidDay)).set("SEQNO", sequence);
        if (!put(item)) return false;
      }
    }
    return true;
  }

  // Two weeks either side of today, every weekday, each doctor's mornings
  // and afternoons in 15-minute slots, about half of them booked.
  bool writeAppointments() {
    // Needs at least one patient to draw from, which writeDemoPractice has checked.
    Row appointment = rowOf("SCHEDULE");
    for (int day = options_.today - 14; day <= options_.today + 14; ++day) {
      int weekDay = weekday(day);
      if (weekDay == 0 || weekDay == 6) continue;
      for (const Doctor& d : doctors_) {
        for (int minute = 9 * 60; minute < 17 * 60; minute += 15) {
          // Leaves out the lunch hour, so a day has 12 morning and 16 afternoon slots for each
          // doctor.
          if (minute >= 12 * 60 && minute < 13 * 60) continue;
          // Past days are booked a little more densely, 60 in a hundred against 45 from today on.
          if (!random_.percent(day < options_.today ? 60 : 45)) continue;
          const Patient& p = patients_[random_.below(static_cast<int>(patients_.size()))];
          int length = random_.percent(20) ? 30 : 15;
          appointment.clear();
          appointment.set("KEY", keys_.next()).set("PATIENT", p.key).set("DOCTORKEY", d.key);
          appointment.set("DOCTOR", d.pProvider).set("DATE", dateText(day)).set("START", timeText(minute));
          appointment.set("MINUTES", std::to_string(length));
          appointment.set("REASON", appointmentReasons[random_.below(static_cast<int>(std::size(appointmentReasons)))]);
          bool isPast = day < options_.today;
          bool isNoShow = isPast && random_.percent(5);
          // The draws on this line and the next are skipped when the first part already decides,
          // so past and future appointments use up different numbers of draws.
          appointment.set("TOCONFIRM", !isPast && random_.percent(40));
          appointment.set("CONFIRMED", isPast || (day == options_.today) || random_.percent(30));
          // A past appointment was either kept or missed: these two flags and NOSHOW are never set
          // together. Today's are neither yet.
          appointment.set("ARRIVED", isPast && !isNoShow).set("COMPLETED", isPast && !isNoShow);
          appointment.set("NOSHOW", isNoShow).set("RESCHEDULE", false).set("HIDDENFLAG", false);
          appointment.set("CANCELED", false).set("CLAIMED", false);
          appointment.set("STAMPDATE", dateText(day - 7)).set("STAMPTIME", std::to_string(10 * 3600));
          if (!put(appointment)) return false;
          // A half-hour appointment takes the next slot as well; with the loop's own step the
          // minute moves on by 30.
          if (length == 30) minute += 15;
        }
      }
    }
    return true;
  }

  // The first doctor's next working day from today shows what the schedule
  // views make of a busy day: a note, an appointment before the office
  // opens, a double-booked slot and a blocking appointment over lunch.
  bool writeScheduleDay() {
    // Today itself counts when it is a working day; a Saturday or Sunday moves on to Monday.
    int day = options_.today;
    while (weekday(day) == 0 || weekday(day) == 6) ++day;
    const Doctor& d = doctors_.front();
    Row note = rowOf("SCHEDNOT");
    note.set("KEY", keys_.next()).set("DOCTOR", d.pProvider).set("DATE", dateText(day));
    note.set("TEXT", "Hospital rounds until 8:45.\r\nPharmacy representative at lunch.");
    if (!put(note)) return false;
    const struct {
      // Minutes since midnight for the start, then the length in minutes and an index into
      // patients_; -1 stands for no patient.
      int minute;
      int length;
      int patient;
      const char* pReason;
    } extras[] = {{8 * 60 + 15, 30, 1, "PRE-OP ASSESSMENT"}, {10 * 60, 15, 2, "PRESCRIPTION RENEWAL"},
                  {10 * 60, 15, 3, "BLOOD PRESSURE"}, {12 * 60, 45, -1, "PHARMACY REP"}};
    Row appointment = rowOf("SCHEDULE");
    for (const auto& x : extras) {
      appointment.clear();
      // The entry without a patient keeps an empty PATIENT and is left unconfirmed below, which
      // makes it the blocking one.
      const std::string patient = x.patient < 0 ? std::string() : patients_[static_cast<std::size_t>(x.patient)].key;
      appointment.set("KEY", keys_.next()).set("PATIENT", patient).set("DOCTORKEY", d.key);
      appointment.set("DOCTOR", d.pProvider).set("DATE", dateText(day)).set("START", timeText(x.minute));
      appointment.set("MINUTES", std::to_string(x.length)).set("REASON", x.pReason);
      appointment.set("TOCONFIRM", false).set("CONFIRMED", x.patient >= 0).set("ARRIVED", false);
      appointment.set("COMPLETED", false).set("NOSHOW", false).set("RESCHEDULE", false).set("HIDDENFLAG", false);
      appointment.set("CANCELED", false).set("CLAIMED", false);
      appointment.set("STAMPDATE", dateText(day - 7)).set("STAMPTIME", std::to_string(10 * 3600));
      if (!put(appointment)) return false;
    }
    return true;
  }

  // The practice's doctors side by side in one schedule group, and the
  // first doctor's Wednesday of next week blocked for a conference.
  bool writeScheduleGroup() {
    Row group = rowOf("SCHEDGRP");
    group.set("KEY", keys_.next()).set("CODE", "CLINIC").set("DESCRIPTIO", "All doctors of the clinic");
    const char* const columns[] = {"DOCTOR1", "DOCTOR2", "DOCTOR3", "DOCTOR4", "DOCTOR5",
                                   "DOCTOR6", "DOCTOR7", "DOCTOR8", "DOCTOR9", "DOCTOR10"};
    // Stops at whichever runs out first, the doctors or the ten columns; unused columns stay
    // empty.
    for (std::size_t n = 0; n < doctors_.size() && n < std::size(columns); ++n) {
      group.set(columns[n], doctors_[n].pProvider);
    }
    if (!put(group)) return false;
    // Starts a full week ahead and walks on to a Wednesday, so the block falls 7 to 13 days after
    // today.
    int day = options_.today + 7;
    while (weekday(day) != 3) ++day;
    Row block = rowOf("DOCTBLOC");
    block.set("KEY", keys_.next()).set("DOCTOR", doctors_.front().pProvider).set("DATE", dateText(day));
    block.set("TEXT", "Conference");
    return put(block);
  }

  // Pads to four digits with zeros: 7 gives 0007. A longer number is kept whole; the test avoids
  // an unsigned difference below zero.
  static std::string visitNumberText(int number) {
    std::string text = std::to_string(number);
    return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
  }

  // A few encounters of each doctor's first patients over the last weeks,
  // each with a diagnosis, and each doctor's default assessment text.
  bool writeEncounters() {
    static const struct {
      const char* reason;
      const char* bp;
      const char* temp;
      const char* pulse;
      const char* assessment;
      const char* plan;
      const char* diagnosis;
    } visits[] = {
        {"Cough and fever", "124/82", "38.2", "88", "Chest clear, throat red.", "Fluids and rest; return if worse.",
         "Acute pharyngitis"},
        {"Blood pressure check", "148/94", "36.8", "76", "Blood pressure above target.",
         "Reduce salt; recheck in four weeks.", "Essential hypertension"},
        {"Back pain", "130/84", "36.9", "72", "Lumbar strain, no neurological signs.",
         "Stretching exercises; ibuprofen as needed.", "Lumbar strain"},
    };
    Row visit = rowOf("VISIT");
    Row diagnosis = rowOf("VISITDIA");
    Row text = rowOf("DEFAULT");
    for (std::size_t doctor = 0; doctor < doctors_.size(); ++doctor) {
      const Doctor& d = doctors_[doctor];
      text.clear();
      // The location is 9700 followed by the provider number, so each doctor has a default text of
      // his or her own.
      text.set("KEY", keys_.next()).set("LOCATION", std::string("9700") + d.pProvider).set("DESC", "DEFAULT");
      text.set("TEXT", "History:\r\nExamination:\r\n");
      if (!put(text)) return false;
      int written = 0;
      for (const Patient& p : patients_) {
        // Takes only the doctor's own patients, in the order written, until each sample visit was
        // used once. A doctor with fewer patients gets fewer visits.
        if (p.doctor != static_cast<int>(doctor) || written == static_cast<int>(std::size(visits))) continue;
        const auto& v = visits[written];
        // The visits lie 3, 10 and 17 days back.
        const int day = options_.today - 3 - 7 * written;
        const std::string key = keys_.next();
        visit.clear();
        visit.set("KEY", key).set("PATIENT", p.key).set("DOCTOR", d.key).set("DATE", dateText(day));
        // The third visit gets a different state from the first two. Visit numbers run on across
        // the doctors, so they are unique in the practice.
        visit.set("STATE", written == 2 ? "A" : "C").set("VISITNO", visitNumberText(nextVisitNumber_++));
        visit.set("REASON", v.reason).set("BP", v.bp).set("TEMP", v.temp).set("PULSE", v.pulse);
        visit.set("RESP", "16").set("WEIGHT", "72").set("HEIGHT", "170");
        visit.set("ASSESSMENT", v.assessment).set("PLAN", v.plan).set("CPP", false);
        visit.set("EDITDATE", dateText(day)).set("EDITTIME", std::to_string(11 * 3600));
        if (!put(visit)) return false;
        diagnosis.clear();
        // The visit's key, kept from above, links the diagnosis to it.
        diagnosis.set("KEY", keys_.next()).set("VISIT", key).set("DIAGNOSIS", v.diagnosis);
        if (!put(diagnosis)) return false;
        ++written;
      }
    }
    return true;
  }

  // The frequencies and a few drugs; each doctor's first two patients with
  // a prescription and its drug history; and two todo entries, one open
  // and one completed.
  bool writePrescriptions() {
    static const struct {
      const char* code;
      const char* desc;
      const char* hours;
    } frequencies[] = {
        {"QD", "Once a day", "24"}, {"BID", "Twice a day", "12"}, {"TID", "Three times a day", "8"},
        {"QID", "Four times a day", "6"},
    };
    static const struct {
      const char* din;
      const char* code;
      const char* trade;
      const char* generic;
      const char* strength;
      const char* form;
      const char* sig;
      const char* hours;
    } drugs[] = {
        {"02230243", "AMOX", "AMOXIL", "AMOXICILLIN", "500 MG", "CAP", "TID", "8"},
        {"02230711", "ATOR", "LIPITOR", "ATORVASTATIN", "20 MG", "TAB", "QD", "24"},
        {"00559407", "IBUP", "MOTRIN", "IBUPROFEN", "400 MG", "TAB", "QID", "6"},
    };
    Row frequency = rowOf("RXFREQ");
    for (const auto& f : frequencies) {
      frequency.clear();
      frequency.set("KEY", keys_.next()).set("CODE", f.code).set("DESC", f.desc).set("INTERVAL", f.hours);
      if (!put(frequency)) return false;
    }
    Row drug = rowOf("RXCODE");
    // Kept in the order of the drugs array, so one index finds both a drug's details and its key.
    std::vector<std::string> drugKeys;
    for (const auto& g : drugs) {
      drugKeys.push_back(keys_.next());
      drug.clear();
      drug.set("KEY", drugKeys.back()).set("DIN", g.din).set("CODE", g.code).set("TRADE", g.trade);
      drug.set("GENERIC", g.generic).set("STRENGTH", g.strength).set("FORM", g.form).set("MANU", "DEMO");
      drug.set("COST", "0.25").set("SIG", g.sig).set("INTERVAL", g.hours);
      drug.set("EDITDATE", dateText(options_.today - 30)).set("EDITTIME", std::to_string(10 * 3600));
      if (!put(drug)) return false;
    }
    Row rx = rowOf("RX");
    Row history = rowOf("RXHISTOR");
    for (std::size_t doctor = 0; doctor < doctors_.size(); ++doctor) {
      int written = 0;
      for (const Patient& p : patients_) {
        if (p.doctor != static_cast<int>(doctor) || written == 2) continue;
        // Starts each doctor at a different drug: the first gets drugs 0 and 1, the second 1 and
        // 2, the third 2 and 0.
        const std::size_t g = (doctor + written) % std::size(drugs);
        // The first prescription is 5 days old, the second 15.
        const int day = options_.today - 5 - 10 * written;
        // 30 units, one a dose, no repeats: the days are 30 over the doses a day.
        const int days = 30 * std::stoi(drugs[g].hours) / 24;
        rx.clear();
        rx.set("KEY", keys_.next()).set("PATIENT", p.key).set("DOCTOR", doctors_[doctor].key);
        // For a drug taken each 8 hours, 30 * 8 / 24 gives 10 days; for each 6 hours the division
        // gives 7, with the half day dropped.
        rx.set("DRUG", drugKeys[g]).set("DATE", dateText(day)).set("EXPIRY", dateText(day + days));
        rx.set("STATUS", "C").set("RXNO", rxNumberText(nextPrescription_++)).set("QUANTITY", "30");
        rx.set("DOSE", "1").set("DURATION", std::to_string(days)).set("REPEATS", "0");
        rx.set("SIG", drugs[g].sig).set("INTERVAL", drugs[g].hours).set("CPP", false);
        rx.set("EDITDATE", dateText(day)).set("EDITTIME", std::to_string(11 * 3600));
        if (!put(rx)) return false;
        history.clear();
        history.set("KEY", keys_.next()).set("PATIENT", p.key).set("DRUG", drugKeys[g]);
        // The same end date as the prescription, so the history and the prescription agree.
        history.set("EXPIRY", dateText(day + days));
        if (!put(history)) return false;
        ++written;
      }
    }
    Row todo = rowOf("CPP");
    // Stops early when the practice has only one patient.
    for (int n = 0; n < 2 && n < static_cast<int>(patients_.size()); ++n) {
      todo.clear();
      todo.set("KEY", keys_.next()).set("PATIENT", patients_[n].key).set("TYPE", "107");
      todo.set("DESCRIPTIO", n == 0 ? "Blood work results" : "Flu shot").set("ACTION", n == 0 ? "Call patient" : "Given");
      todo.set("STATUS", n == 0 ? "O" : "X").set("DATE", dateText(options_.today - 2 - n));
      if (!put(todo)) return false;
    }
    return true;
  }

  // Pads to eight digits with zeros: 1 gives 00000001. Longer numbers are kept whole.
  static std::string rxNumberText(int number) {
    std::string text = std::to_string(number);
    return std::string(text.size() < 8 ? 8 - text.size() : 0, '0') + text;
  }

  RowTarget& target_;
  const DemoOptions& options_;
  int nextPrescription_ = 1;
  int nextVisitNumber_ = 1;
  // One generator for all tables: the order of the draws is part of the result.
  DemoRandom random_;
  // Shared by all tables, so a key is unique across the whole practice and not just within its
  // table.
  Counter keys_;
  Counter claimNumbers_;
  long long nextChart_ = 1001;
  std::vector<Doctor> doctors_;
  std::vector<Patient> patients_;
  std::vector<std::string> hospitalKeys_;
  std::vector<std::string> insurerKeys_;
  std::vector<std::string> referrerKeys_;
  std::set<std::string> healthNumbers_;
  // The latest key stored under a code, whichever list it came from.
  std::map<std::string, std::string> keyOf_;
  // By doctor index, then by month counted across years. The size must match the number of
  // doctors.
  std::map<int, Batch> batches_[3];
  std::vector<RemittedClaim> remitted_;
  std::string failedTable_;
};

}  // namespace

// Fills the counters only on success; after a failure they are as the caller passed them and error
// names the reason.
bool writeDemoPractice(RowTarget& target, const DemoOptions& options, DemoCounters& counters,
                       std::string& error) {
  // Appointments draw from the patient list, and a draw from an empty list would have no valid
  // index.
  if (options.patients < 1) {
    error = "the demo needs at least one patient";
    return false;
  }
  return DemoWriter(target, options).write(counters, error);
}

}  // namespace mkdata
