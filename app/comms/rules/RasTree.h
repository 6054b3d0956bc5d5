#pragma once

#include <string>
#include <vector>

// The communications tree: the folders below the data directory through
// which the practice exchanges files with the central server, their mirror
// on the server's share, the three transfer lists that tell the dial-up
// session which folder is copied to which, and the names of the files the
// program writes into its outboxes.
namespace kvo::comms {

// The tree's level names as the string tables give them.
struct RasTreeNames {
  std::string ras;
  std::string in;
  std::string out;
  std::string drs;
  std::string moh;
  std::string lab;
  std::string msg;
  std::string obec;
  std::string code;
  // Stands for the transmission account inside a folder of a list.
  std::string userName;
  std::string separator;
};

// One entry of a transfer list: the folder copied from and the folder
// copied to, relative and without a closing separator. In a receive entry
// flag 1 leaves out a server file of which the local folder (or its
// archive) already holds a file of that name and size.
struct TransferEntry {
  std::string source;
  std::string destination;
  long flag = 0;
  bool operator==(const TransferEntry& other) const = default;
};

// What decides the lists of one transmission.
struct TransmissionCycle {
  // Transmit > Upgrade > Download was confirmed.
  int isForceRasAll = 0;
  // The cycle was asked for, not started by the schedule.
  int isForcedTransmit = 0;
  // The schedule slot of the cycle; 4 is the night, 21:00 to 08:00.
  int scheduleSlot = 0;
  // The cycle was started by a laboratory pick-up time.
  int isLabRun = 0;
  // The practice's site number; empty when none.
  std::string siteNo;
};

constexpr int kNightSlot = 4;

// Receive (server to local) and send (local to server); the update list is
// the send list itself in a code cycle and empty otherwise.
struct TransferLists {
  std::vector<TransferEntry> receive;
  std::vector<TransferEntry> send;
  int isSendAlsoUpdate = 0;
};

// A code cycle fetches the upgrade folders and sends the outboxes twice.
int isCodeCycle(const TransmissionCycle& cycle);

TransferLists buildTransferLists(const RasTreeNames& names, const TransmissionCycle& cycle);

// The folder name below DRS and the dial-up user name of a doctor: the
// group number, or the provider number when the group is "0000". Empty
// when the result is no plain folder name (one to eight letters and digits).
std::string transmissionAccount(const std::string& groupNo, const std::string& provider);

// The text with its first account placeholder replaced by the account.
std::string expandUserName(const RasTreeNames& names, const std::string& text, const std::string& account);

// Local folders relative to the data directory: RAS\<direction>\<kind> for
// the whole practice, RAS\DRS\<account>\<direction>\<kind> for one account.
std::string practiceFolder(const RasTreeNames& names, const std::string& direction, const std::string& kind);
std::string accountFolder(const RasTreeNames& names, const std::string& account, const std::string& direction,
                          const std::string& kind);

// The name of an outbox file drawn from a counter value V, taken as ten
// digits (a shorter value is filled with zeros on the left): V[5] V[6] "."
// V[7] V[8] V[9], or with a site number the site followed by V[6]; empty
// when the value is not a number.
std::string transferFileName(const std::string& counterValue, const std::string& siteNo);

}  // namespace kvo::comms
