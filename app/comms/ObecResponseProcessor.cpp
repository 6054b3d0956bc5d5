/*
 * Takes in eligibility answers as idle work, one file after another and one record per call.
 * beginPass sets the folder, continueWork opens the next received file and arms an idle reader,
 * and readObecRecord stores answers until a read comes up short. endOfFile then archives the file
 * and drops the reader, which lets the next continueWork call open another file. An empty folder
 * name marks the pass as finished. Qel::onModal is shared with other code: it is set at the end of
 * a file and stays set while the question or its queued report is open.
 */
#include "app/comms/ObecResponseProcessor.h"

#include "app/comms/ObecRequestFile.h"
#include "app/comms/ObecText.h"
#include "app/comms/RasFolders.h"
#include "app/comms/formats/ObecFiles.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/InboxArchive.h"
#include "app/documents/ReportQueue.h"
#include "app/documents/TableViews.h"
#include "app/documents/formats/PlainText.h"
#include "app/ministry/FrameDataFolder.h"
#include "app/reference/ContextReports.h"
#include "app/reference/LookUpFrameHost.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/services/IdleHook.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "schema/PatientHeaderLayout.h"

namespace ph = patientheader;
namespace pc = col::patient;

namespace {

constexpr long kChar = Link::linkCharacter;
constexpr long kKey = 0x88;
constexpr int kPatientKey = 0;
constexpr int kExclamation = 1;
// The document number of the invalid health numbers' reports.
constexpr int kInvalidNumbersReports = 60100;

std::string trimmed(const std::string& t) { return kvo::trimmedRight(t); }

std::string trimmed(const String& s) { return trimmed(std::string(s.pText())); }

String text(int id) { return String(id, 1); }

// Counts what contextReports added by the length of the queue: 2 jobs before and 3 after gives 1,
// and an unchanged queue gives 0.
int queueInvalidNumberReports(List& dates) {
  ReportQueue& queue = DocumentFrame::get().reportQueue();
  const std::size_t before = queue.jobs.size();
  contextReports(frameLookUpHost(), 0, 1, kInvalidNumbersReports, dates, {}, {});
  return static_cast<int>(queue.jobs.size() - before);
}

}  // namespace

ObecResponseProcessor::ObecResponseProcessor()
    : queueReports(queueInvalidNumberReports),
      recordBuffer(std::string(kvo::comms::kObecResponseLength, ' ').c_str()) {}

// The armed callback holds this object, so it has to be disarmed before the object goes.
ObecResponseProcessor::~ObecResponseProcessor() {
  if (fileHandle != INVALID_HANDLE_VALUE) CloseHandle(fileHandle);
  detachReader();
}

void ObecResponseProcessor::beginPass() {
  const std::string root = dataDirectory.empty() ? kvo::ministry::frameDataFolder() : dataDirectory;
  const kvo::comms::RasTreeNames names = rasfolders::names();
  folder = rasfolders::localFolder(root, kvo::comms::practiceFolder(names, names.in, names.obec));
  // The other methods put the backslash in themselves, so the closing one is taken off here.
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  done = 0;
}

void ObecResponseProcessor::continueWork() {
  if (reader) return;
  // openNextResponse empties the folder name when no file is left, so done is set one call later.
  if (folder.empty()) {
    done = 1;
    return;
  }
  openNextResponse();
}

void ObecResponseProcessor::openNextResponse() {
  fileName = obecfile::firstFile(folder + "\\", 1);
  if (fileName.empty()) {
    folder.clear();
    return;
  }
  openResponseFile();
}

void ObecResponseProcessor::openResponseFile() {
  detachReader();
  fileHandle = CreateFileA((folder + "\\" + fileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  // Without a handle no reader is armed, and the next continueWork call tries again.
  if (fileHandle == INVALID_HANDLE_VALUE) return;
  reader = IdleHook::arm(CallBack(&ObecResponseProcessor::idleRead, this, evIdle));
  Qel::onIdle = 1;
}

void ObecResponseProcessor::detachReader() {
  if (!reader) return;
  IdleHook::disarm(reader);
  reader = nullptr;
}

void ObecResponseProcessor::idleRead(Event& e) { e.handled = readObecRecord(); }

int ObecResponseProcessor::readObecRecord() {
  if (fileHandle == INVALID_HANDLE_VALUE) return 0;
  std::string record(kvo::comms::kObecResponseLength, ' ');
  DWORD got = 0;
  // At the end of the file ReadFile succeeds with fewer bytes, so the length is tested as well as
  // the result. When endOfFile has to wait, handle and reader stay, and the next idle call comes
  // back here with nothing left to read.
  if (!ReadFile(fileHandle, record.data(), static_cast<DWORD>(record.size()), &got, nullptr) ||
      got < record.size()) {
    // Whatever stands after the last whole record is no answer; the end
    // waits while another question or report holds the program.
    endOfFile();
    return 0;
  }
  recordBuffer = String(record.c_str());
  readRecord();
  return 1;
}

void ObecResponseProcessor::readRecord() {
  const kvo::comms::ObecResponse answer = kvo::comms::readObecResponse(recordBuffer.pText());
  // Opened at the first answer and kept for the later files of this object.
  if (!isVueOpen) {
    List links(1);
    tableviews::addLink(links, kPatientKey, kKey, pc::kPatkey, 0);
    tableviews::addLink(links, ph::kHealthNumber, kChar, pc::kHealthno, 0);
    tableviews::addLink(links, ph::kVersion, kChar, pc::kVersion, 0);
    tableviews::addLink(links, ph::kExpiry, Link::linkDate, pc::kExpiry, 0);
    tableviews::addLink(links, ph::kStatus, kChar, pc::kStatus, 0);
    tableviews::addLink(links, ph::kEligibility, kChar, pc::kObecresp, 0);
    tableviews::addLink(links, ph::kEligibilityDate, Link::linkDate, pc::kObecdate, 0);
    tableviews::openView(patientVue, links, {tbl::kPatient}, tag::patient::kHealthno,
                         String(dataDirectory.c_str()));
    isVueOpen = 1;
  }
  String key(answer.healthNumber.c_str());
  int found = 0;
  Record patient = patientVue.seek(key, found);
  if (patient.isBlank() || trimmed(patient.getString(ph::kHealthNumber)) != trimmed(answer.healthNumber)) return;
  // An answer for another version code belongs to a different card than the one now stored and is
  // dropped.
  if (trimmed(patient.getString(ph::kVersion)) != answer.version) return;
  const kvo::comms::ObecOutcome outcome = kvo::comms::obecOutcome(answer);
  Date today;
  today.today();
  patient.setString(String(outcome.response.c_str()), ph::kEligibility);
  patient.setLong(today.dayNumber, ph::kEligibilityDate);
  if (outcome.setsExpiry) patient.setLong(tableviews::dayOf(answer.date), ph::kExpiry);
  // Has to follow the line that stores today's date, or that date would stay.
  if (outcome.clearsAnswerDate) patient.setLong(Date::kBlank, ph::kEligibilityDate);
  invalidCount += outcome.isInvalid;
  patient.setString(String(outcome.status.c_str()), ph::kStatus);
  String written;
  patientVue.write(patient, written);
}

void ObecResponseProcessor::endOfFile() {
  if (Qel::onModal) return;
  if (DocumentFrame::get().reportQueue().isRunning()) return;
  Qel::onModal = 1;
  // The handle was opened without delete sharing, so the file could not be moved or deleted while
  // it is open.
  CloseHandle(fileHandle);
  fileHandle = INVALID_HANDLE_VALUE;
  detachReader();
  const String where(folder.c_str());
  const String name(fileName.c_str());
  if (Qel::pSiteNo && trimmed(*Qel::pSiteNo).length()) {
    kvo::archiveInboxFile(String((folder + "\\").c_str()), name);
  } else {
    Qel::rasArchive(where, name, 1);
  }
  if (invalidCount == 0) {
    Qel::onModal = 0;
    return;
  }
  askForReport();
}

// Entered with onModal set. Declining, or a report that was not queued, clears it; after a queued
// report it stays set.
void ObecResponseProcessor::askForReport() {
  MessageBeep(0);
  Record answers;
  const String question = String(std::to_string(invalidCount).c_str()) + text(obectext::kInvalidQuestion);
  const int answer = Message::make(question.pText(), text(obectext::kAnswersTitle).pText(),
                                   Message::kYes | Message::kNo, kExclamation, 1, answers);
  if (answer != Message::kAnswerYes) {
    Qel::onModal = 0;
    return;
  }
  Date today;
  today.today();
  List dates(1);
  // Both dates are today, the day readRecord stores with the answers.
  dates.insert(new String(ReportQueue::dateText(today)));
  dates.insert(new String(ReportQueue::dateText(today)));
  // Nothing queued (the list cancelled, or no report for it): nothing will
  // clear the flag for the other processors.
  if (!queueReports || queueReports(dates) == 0) Qel::onModal = 0;
}
