// Feeds any bytes to the mail message reader as a received file, cut where
// the mail processor cuts it: every input must read as a message or as no
// mail, never a read past the bytes, an overflow or a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/comms/rules/MailMessageFile.h"

using namespace kvo::comms;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size < kMailMostBytes ? size : kMailMostBytes);
  const ReceivedMail mail = readMailMessage(bytes);
  if (mail.headerLength + mail.textLength > bytes.size() && mail.isMail) __builtin_trap();
  secondsOfStoredTime(mail.header.subject);
  return 0;
}
