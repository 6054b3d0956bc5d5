/*
 * Loads the shared SETUP row into setupRecord, tidies it and turns the card reader's list
 * positions into real line settings. Views are opened through openView from short tables of field,
 * flags and column. loadSetup does its work once until requestReload clears the loaded flag, and
 * its stored corrections are written before the reader settings are converted. Later changes go
 * through writeFlag, which starts from a fresh row but carries over what exists only in memory.
 */
#include "app/shell/SiteSettings.h"

#include "app/comms/TransmitScheduler.h"
#include "app/documents/PasswordHash.h"
#include "app/documents/TableLocator.h"
#include "framework/core/Date.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "schema/Columns.h"

namespace {

constexpr long kChar = Link::linkCharacter;
constexpr long kLogical = Link::linkLogical;
// Read-only matters here: after loading, the record holds converted values such as 9600, and
// writing the whole record must not put them over the stored list positions.
constexpr long kNumericKept = Link::linkNumeric | Link::linkReadOnly;
// The supervisor's password is read through the frame's copy only; the
// set-up window writes it.
constexpr long kPasswordKept = Link::linkScrambled | Link::linkReadOnly;
constexpr long kNodeGroup0 = 0x10000000;

// One linked column: the field number used in the record, the link flags, and the column in the
// table.
struct LinkSpec {
  int field;
  long flags;
  int column;
};

// Links the given columns, attaches the single table at path and selects the index that orders the
// rows.
void openView(Vue& view, std::initializer_list<LinkSpec> specs, const String& path, int indexNumber) {
  List links(1);
  for (const LinkSpec& spec : specs) links.insert(new Link(spec.field, spec.flags, spec.column, 0, 0));
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(path));
  view.setDataBases(paths);
  view.body()->indexNumber = static_cast<std::int16_t>(indexNumber);
}

int isBlankDate(long dayNumber) { return dayNumber <= Date::kBlank; }

}  // namespace

SiteSettings::SiteSettings(TableLocator& locator) : locator(locator) {}

int SiteSettings::portNumber(int position) { return position + 1; }

// Position 5 gives 9600; a position outside 0 to 6 gives 0.
int SiteSettings::baudRate(int position) {
  static constexpr int rates[] = {300, 600, 1200, 2400, 4800, 9600, 19200};
  return position >= 0 && position < 7 ? rates[position] : 0;
}

// The result is a character code, so position 2 gives the code of 'N'. Positions outside 0 to 2
// give 0.
int SiteSettings::parityLetter(int position) {
  static constexpr char letters[] = {'E', 'O', 'N'};
  return position >= 0 && position < 3 ? letters[position] : 0;
}

int SiteSettings::dataBits(int position) {
  if (position == 0) return 7;
  return position == 1 ? 8 : 0;
}

int SiteSettings::stopBits(int value) { return value; }

// Both loadSetup and writeFlag call this, so either may come first; the flag keeps the view from
// being linked twice.
void SiteSettings::linkSetupVue() {
  if (isLinked) return;
  isLinked = 1;
  using namespace col::setup;
  openView(setupVue,
           {{kKey, kChar, kSetupkey},
            {kSupervisorPassword, kPasswordKept, kSupervpass},
            {kReaderPort, kNumericKept, kCrport},
            {kReaderBaud, kNumericKept, kCrbaud},
            {kReaderParity, kNumericKept, kCrparity},
            {kReaderDataBits, kNumericKept, kCrdatabit},
            {kReaderStopBits, kNumericKept, kCrstopbit},
            {kObecInited, kLogical, kObecinit},
            {kMemoSigned, kLogical, kMemosigned},
            {kYearEnd, Link::linkDate | Link::linkReadOnly, kYearend},
            {kLastIndex, Link::linkDate, kLastindex},
            {kSiteNumber, kChar, kSiteno},
            {kObecOn, kLogical, kObecon},
            {kObecCleared, kLogical, kObecclr}},
           locator.tablePath(tbl::kSetup, 0), 0);
}

void SiteSettings::writeRecord() {
  String none;
  setupVue.write(setupRecord, none);
}

int SiteSettings::loadSetup() {
  if (setupLoaded) return 0;
  // Set before the work starts, so a call that arrives during loading returns 0 instead of loading
  // again.
  setupLoaded = 1;
  linkSetupVue();
  setupRecord = setupVue.goBeg();
  int wasUnscrambled = 0;
  const String password =
      PasswordHash::fromScrambledLink(setupRecord.getString(kSupervisorPassword), wasUnscrambled);
  // setupVue links the password read-only, so the scrambled form has to be stored through a view
  // of its own. The record in memory follows only when that write succeeded.
  if (wasUnscrambled && storeSupervisorPassword(password)) setupRecord.setString(password, kSupervisorPassword);
  obecRequestsDone = static_cast<int>(setupRecord.getLong(kObecInited));
  obecStatusesCleared = static_cast<int>(setupRecord.getLong(kObecCleared));
  Qel::memoSignatureInited = static_cast<std::int16_t>(setupRecord.getLong(kMemoSigned) != 0);

  // A blank date is replaced by the day number before today's and stored at once, so the next load
  // finds a real date.
  if (isBlankDate(setupRecord.getLong(kLastIndex))) {
    Date yesterday;
    yesterday.today();
    setupRecord.setLong(yesterday.dayNumber - 1, kLastIndex);
    writeRecord();
  }

  // A null or empty command-line number leaves the stored one alone; "3" replaces it, and "0" is
  // turned into an empty string first.
  String site = Qel::pSiteNo ? *Qel::pSiteNo : String();
  if (site.length()) {
    if (site == "0") site = String();
    setupRecord.setString(site, kSiteNumber);
    writeRecord();
  }
  // Applies to a number just taken from the command line as well: "12" has two characters and is
  // cleared.
  if (setupRecord.getString(kSiteNumber).length() > 1) {
    setupRecord.setString(String(), kSiteNumber);
    writeRecord();
  }
  // From here on the global and the record hold the same site number, whichever of them supplied
  // it.
  if (Qel::pSiteNo) {
    *Qel::pSiteNo = setupRecord.getString(kSiteNumber);
  } else {
    Qel::pSiteNo = new String(setupRecord.getString(kSiteNumber));
  }

  // Each load starts from the stored positions, so they are converted only once. Positions 0, 5, 2
  // and 1 for port, rate, parity and data bits become 1, 9600, the code of 'N' and 8.
  setupRecord.setLong(portNumber(static_cast<int>(setupRecord.getLong(kReaderPort))), kReaderPort);
  setupRecord.setLong(baudRate(static_cast<int>(setupRecord.getLong(kReaderBaud))), kReaderBaud);
  setupRecord.setLong(parityLetter(static_cast<int>(setupRecord.getLong(kReaderParity))), kReaderParity);
  setupRecord.setLong(dataBits(static_cast<int>(setupRecord.getLong(kReaderDataBits))), kReaderDataBits);
  setupRecord.setLong(stopBits(static_cast<int>(setupRecord.getLong(kReaderStopBits))), kReaderStopBits);
  if (openCardReader) openCardReader(setupRecord);
  return 1;
}

void SiteSettings::requestReload() {
  setupLoaded = 0;
  Qel::onIdle = 1;
}

// Uses a separate view that links only the key and the password, here without the read-only flag,
// so no other column takes part in the write. A blank row means there is nothing to update and
// gives 0.
int SiteSettings::storeSupervisorPassword(const String& stored) {
  Vue view;
  openView(view, {{kKey, kChar, col::setup::kSetupkey}, {kSupervisorPassword, Link::linkScrambled, col::setup::kSupervpass}},
           locator.tablePath(tbl::kSetup, 0), 0);
  Record row = view.goBeg();
  if (row.isBlank()) return 0;
  row.setString(stored, kSupervisorPassword);
  String none;
  view.write(row, none);
  return view.writeCode() == vcOk;
}

int SiteSettings::isObecOn() { return static_cast<int>(setupRecord.getLong(kObecOn)); }

void SiteSettings::writeFlag(int field, long value) {
  linkSetupVue();
  // The reader's converted settings and the doctor's laboratory live only
  // in memory; the fresh row must not undo them.
  Record loaded = setupRecord;
  // The row is shared between workstations. Reading it again first keeps this write from putting
  // an old copy of the other fields over their changes.
  setupRecord = setupVue.goBeg();
  // Both loops rely on the field numbers between their two ends being consecutive in the layout.
  for (int f = kReaderPort; f <= kReaderStopBits; ++f) setupRecord.setLong(loaded.getLong(f), f);
  for (int f = kLabKey; f <= kLabPrefix; ++f) setupRecord.setString(loaded.getString(f), f);
  // Set after the copying, so the new value wins over anything carried across.
  setupRecord.setLong(value, field);
  writeRecord();
}

void SiteSettings::openDefaultVue() {
  openView(defaultVue, {{0, kChar | Link::linkAutoKey, 0}, {1, kChar | kNodeGroup0, 1}, {2, kChar, 2}, {3, kChar, 3}},
           locator.tablePath(tbl::kDefault, 0), 1);
}

// The password column is linked twice: once scrambled, for reading and writing the password, and
// once as plain characters, read-only, to give the stored form.
void SiteSettings::openDoctorVue() {
  using namespace col::doctor;
  using T = TransmitScheduler;
  openView(doctorVue,
           {{0, kChar, kKey},
            {T::kDoctorProvider, kChar, kProvider},
            {T::kDoctorGroup, kChar, kGroupno},
            {T::kDoctorPending, kLogical, kRaspend},
            {T::kDoctorPassword, Link::linkScrambled | Link::linkSealed, kRaspasswd},
            {T::kDoctorNoTransfer, kLogical, kNoras},
            {T::kDoctorStoredPassword, kChar | Link::linkReadOnly, kRaspasswd}},
           locator.tablePath(tbl::kDoctor, 0), T::kDoctorOrder);
}

// A view of its own on SETUP, so the transmission flag can be read or written without touching
// setupRecord.
void SiteSettings::openTransmitFlagVue() {
  openView(transmitFlagVue, {{0, kChar, col::setup::kSetupkey}, {kForceTransmission, kLogical, col::setup::kForceras}},
           locator.tablePath(tbl::kSetup, 0), 0);
}
