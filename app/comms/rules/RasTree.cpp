/*
 * Lays out the folders of a transmission, on the server and locally, and names the files put into
 * them. buildTransferLists pairs source and destination folders for one cycle, leaving the user
 * name's placeholder in the account paths; expandUserName later puts a real account in its place.
 * practiceFolder and accountFolder build local paths of the same shape directly. The levels must
 * therefore stay in the same order in both places, or files would be written where the transfer
 * does not look.
 */
#include "app/comms/rules/RasTree.h"

#include <initializer_list>

#include "app/clinical/rules/LabNumbers.h"
#include "app/documents/formats/PlainText.h"

namespace kvo::comms {

namespace {

// Joins the levels with the separator.
std::string joined(const RasTreeNames& names, std::initializer_list<const std::string*> levels) {
  std::string path;
  for (const std::string* level : levels) {
    // The separator goes between levels, so the path has none at its end.
    if (!path.empty()) path += names.separator;
    path += *level;
  }
  return path;
}

}  // namespace

int isCodeCycle(const TransmissionCycle& cycle) {
  // isForceRasAll wins over the rest; without it, the cycle must be unforced and in the night
  // slot.
  return cycle.isForceRasAll || (!cycle.isForcedTransmit && cycle.scheduleSlot == kNightSlot) ? 1 : 0;
}

TransferLists buildTransferLists(const RasTreeNames& n, const TransmissionCycle& cycle) {
  const std::string& s = n.separator;
  const std::string serverIn = n.in + s;
  const std::string serverOut = n.out + s;
  const std::string serverAccountOut = n.drs + s + n.userName + s + n.out + s;
  const std::string localIn = n.ras + s + n.in + s;
  const std::string localOut = n.ras + s + n.out + s;
  const std::string localAccountIn = n.ras + s + n.drs + s + n.userName + s + n.in + s;
  const std::string localAccountOut = n.ras + s + n.drs + s + n.userName + s + n.out + s;

  TransferLists lists;
  // A laboratory run sends its one folder and returns before anything is put on the receive list.
  if (cycle.isLabRun) {
    lists.send.push_back({localAccountOut + n.lab, serverIn + n.lab, 0});
    return lists;
  }
  // A site number of blanks counts as none. The value goes with the entries read from the
  // account's server folders; those from the common out folder carry 1 regardless.
  const long site = trimmedText(cycle.siteNo).empty() ? 0 : 1;
  lists.receive = {
      {serverAccountOut + n.moh, localAccountIn + n.moh, site},
      {serverAccountOut + n.lab, localAccountIn + n.lab, site},
      {serverAccountOut + n.obec, localIn + n.obec, site},
      {serverAccountOut + n.msg, localAccountIn + n.msg, site},
      {serverOut + n.msg, localIn + n.msg, 1},
  };
  const int isCode = isCodeCycle(cycle);
  if (isCode) {
    lists.receive.push_back({serverOut + n.code, localIn + n.code, 1});
    lists.receive.push_back({serverAccountOut + n.code, localIn + n.code, site});
  }
  lists.send = {
      {localAccountOut + n.moh, serverIn + n.moh, 0},
      {localAccountOut + n.lab, serverIn + n.lab, 0},
      {localOut + n.obec, serverIn + n.obec, 0},
      {localAccountOut + n.msg, serverIn + n.msg, 0},
  };
  lists.isSendAlsoUpdate = isCode;
  return lists;
}

std::string transmissionAccount(const std::string& groupNo, const std::string& provider) {
  return clinical::doctorFolderName(groupNo, provider);
}

std::string expandUserName(const RasTreeNames& names, const std::string& text, const std::string& account) {
  // Searching for an empty placeholder would match at position 0 and put the account in front of
  // the text, so it is treated as not found.
  const std::size_t at = names.userName.empty() ? std::string::npos : text.find(names.userName);
  if (at == std::string::npos) return text;
  std::string expanded = text;
  // Replaces the first occurrence; a second one would stay as it is.
  expanded.replace(at, names.userName.size(), account);
  return expanded;
}

std::string practiceFolder(const RasTreeNames& names, const std::string& direction, const std::string& kind) {
  return joined(names, {&names.ras, &direction, &kind});
}

std::string accountFolder(const RasTreeNames& names, const std::string& account, const std::string& direction,
                          const std::string& kind) {
  return joined(names, {&names.ras, &names.drs, &account, &direction, &kind});
}

std::string transferFileName(const std::string& counterValue, const std::string& siteNo) {
  const std::string digits = clinical::tenDigitCounter(counterValue);
  // An empty name marks an unusable counter, and mailFileName passes it on as its own empty
  // result.
  if (digits.empty()) return std::string();
  const std::string v = digits.substr(digits.size() - clinical::kCounterDigits);
  const std::string site = trimmedText(siteNo);
  // With v "0000012345" and no site the name is "12.345"; with site "AB" it is "AB2.345", the site
  // taking the place of one counter digit.
  const std::string first = site.empty() ? v.substr(5, 2) : site + v.substr(6, 1);
  return first + "." + v.substr(7, 3);
}

}  // namespace kvo::comms
