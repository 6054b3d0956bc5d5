/*
 * Archives the doctor's reconciled claims as a job run in small steps. startArchivingClicked
 * checks the rights, asks for confirmation and hands archiveClaims to startJob. Each call of
 * archiveClaims does the work of archiveStep and sets the next one: 0 prepares the window, 1 finds
 * the first claim, 2 handles one claim per call and 3 finishes. The claim in hand is kept in
 * archiveRecord between calls.
 */
#include <windows.h>

#include "app/admin/AdminText.h"
#include "app/admin/SetupWindow.h"
#include "app/claims/ClaimLayout.h"
#include "app/documents/DocumentFrame.h"
#include "framework/core/Event.h"
#include "framework/core/List.h"
#include "framework/data/Link.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

// Claim archiving from the set-up window: the logged-on doctor's reconciled
// claims up to the ending date become archived, one claim per idle call.

namespace {

namespace cc = col::claim;

// The archiving view's record fields.
constexpr int kClaimKey = 0;
constexpr int kDoctor = 29;
constexpr int kPatient = 30;
constexpr int kClaimDate = 37;
constexpr int kStatus = 41;
constexpr int kClaimNumber = 48;

constexpr long kNodeGroup = 0x10000000L;
constexpr int kByDoctor = 1;

}  // namespace

// The view needs these links and the table path before step 1 reads through it.
void SetupWindow::makeArchiveView() {
  List links(1);
  links.insert(new Link(kClaimKey, Link::linkCharacter, cc::kClaimkey, 0, 0));
  links.insert(new Link(kDoctor, Link::linkCharacter | kNodeGroup, cc::kDoctor, 0, 0));
  links.insert(new Link(kStatus, Link::linkCharacter, cc::kStatus, 0, 0));
  links.insert(new Link(kClaimNumber, Link::linkCharacter, cc::kClaimno, 0, 0));
  links.insert(new Link(kClaimDate, Link::linkDate, cc::kClaimdate, 0, 0));
  links.insert(new Link(kPatient, Link::linkCharacter | Link::linkReadOnly, cc::kPatkey, 0, 0));
  List paths(1);
  paths.insert(new String(tablePath(tbl::kClaim)));
  archiveView.setLinks(links);
  archiveView.setDataBases(paths);
  archiveView.body()->indexNumber = kByDoctor;
}

void SetupWindow::startArchivingClicked(Event& e) {
  e.handled = 0;
  DocumentFrame& frame = DocumentFrame::get();
  // The supervisor check is reached only when the doctor logon has succeeded.
  if (!frame.requireDoctorLogon() || !frame.requireSupervisor()) return;
  Record none;
  if (Message::make(text::admin::kStartArchiving, text::admin::kArchivingTitle, Message::kYes | Message::kNo,
                    Message::kQuestion, 1, none) != Message::kAnswerYes) {
    return;
  }
  // The last run leaves the step at 3, so without this reset a second run would finish at once.
  archiveStep = 0;
  startJob(&SetupWindow::archiveClaims);
}

void SetupWindow::archiveClaims(Event& e) {
  e.handled = 1;
  const Rect dateAt(84, 23, 80, 19);
  switch (archiveStep) {
    case 0:
      // The focus leaves the job buttons before they are disabled, because a disabled window that
      // holds the focus receives no keyboard input.
      if (logOnButton) SetFocus(logOnButton->hwnd());
      showProgress(archiveProgress, archiveDate, archiveGroup, dateAt, 1);
      enableJobButtons(0);
      isArchiving = 1;
      anyArchived = 0;
      archiveStep = 1;
      break;
    case 1: {
      archiveView.body()->indexNumber = kByDoctor;
      Record node = doctorNode();
      archiveView.setNodeRecord(node);
      archiveRecord = archiveView.goBeg();
      // The doctor has no claims: the node is cleared and the job goes straight to its end.
      if (archiveRecord.isBlank()) {
        Record whole;
        archiveView.setNodeRecord(whole);
        archiveStep = 3;
      } else {
        archiveStep = 2;
      }
      break;
    }
    case 2: {
      progressText = archiveRecord.getString(kClaimNumber);
      const String status = archiveRecord.getString(kStatus);
      const long date = archiveRecord.getLong(kClaimDate);
      // The length test comes first, so that the first character is read only from a status that
      // has one. A claim dated on the ending day is included.
      if (status.length() == 1 && status.pText()[0] == claimstatus::kReconciled && date <= archiveEndingDate()) {
        const char archived[] = {claimstatus::kArchived, 0};
        archiveRecord.setString(String(archived), kStatus);
        String none;
        archiveView.write(archiveRecord, none);
        // A claim counts only if its write succeeded. After a failed write the job goes on with
        // the next claim, and the progress line shows the number without the archived text.
        if (archiveView.writeCode() == vcOk) {
          progressText = String(text::admin::kArchived, 1) + progressText;
          anyArchived = 1;
        }
      }
      // Goes in as the step wanted and comes back as the step made; 0 means there was no further
      // claim.
      int moved = 1;
      archiveRecord = archiveView.goOffSet(archiveRecord, moved, 0);
      if (moved == 0 || archiveRecord.isBlank()) {
        Record whole;
        archiveView.setNodeRecord(whole);
        archiveStep = 3;
      }
      break;
    }
    default:
      isArchiving = 0;
      progressText = String();
      showProgress(archiveProgress, archiveDate, archiveGroup, dateAt, 0);
      if (archiveProgress) archiveProgress->setWindowText("");
      finishJob(anyArchived, text::admin::kArchivingComplete, text::admin::kNoneArchived, text::admin::kArchivingTitle);
      return;
  }
  // pText can be null, hence the empty text in its place.
  if (archiveProgress) archiveProgress->setWindowText(progressText.pText() ? progressText.pText() : "");
}
