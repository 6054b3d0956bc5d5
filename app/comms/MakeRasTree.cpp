/*
 * Turns the state of the coming cycle into the lists a session transfers. The choice of entries is
 * left to buildTransferLists; makeRasTree gathers its input, and listOf converts each entry to a
 * record of source, destination and flag. The session is given empty lists first and then those
 * that apply, so a list not set again stays empty.
 */
#include "app/comms/MakeRasTree.h"

#include <vector>

#include "app/comms/RasFolders.h"
#include "app/comms/RasSession.h"
#include "framework/core/Qel.h"
#include "framework/core/Record.h"

namespace {

constexpr int kSourceField = 0;
constexpr int kDestinationField = 1;
constexpr int kFlagField = 2;

// Each entry is filled into one record and a copy of it joins the list.
List listOf(const std::vector<kvo::comms::TransferEntry>& entries) {
  List list(1);
  Record entry;
  for (const kvo::comms::TransferEntry& e : entries) {
    entry.setString(String(e.source.c_str()), kSourceField);
    entry.setString(String(e.destination.c_str()), kDestinationField);
    entry.setLong(e.flag, kFlagField);
    list.insert(new Record(entry));
  }
  return list;
}

}  // namespace

int makeRasTree(RasSession& session, int isForcedTransmit, int scheduleSlot, int isLabRun) {
  kvo::comms::TransmissionCycle cycle;
  cycle.isForceRasAll = Qel::forceRasAll;
  cycle.isForcedTransmit = isForcedTransmit;
  cycle.scheduleSlot = scheduleSlot;
  cycle.isLabRun = isLabRun;
  // Without a site number the cycle gets an empty string, not a null pointer.
  cycle.siteNo = Qel::pSiteNo ? Qel::pSiteNo->pText() : "";
  const kvo::comms::TransferLists lists = kvo::comms::buildTransferLists(rasfolders::names(), cycle);

  List emptyReceive(1);
  List emptySend(1);
  List emptyUpdate(1);
  session.setReceiveList(emptyReceive);
  session.setSendList(emptySend);
  session.setUpdateList(emptyUpdate);

  List send = listOf(lists.send);
  // A lab run only sends: its receive list stays the empty one set above.
  if (!isLabRun) {
    List receive = listOf(lists.receive);
    session.setReceiveList(receive);
  }
  session.setSendList(send);
  // The update list, when wanted, has the same entries as the send list.
  if (lists.isSendAlsoUpdate) session.setUpdateList(send);
  return 1;
}
