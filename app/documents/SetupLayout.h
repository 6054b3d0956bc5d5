#pragma once

// Record fields of the site settings' SETUP record, as the frame keeps it
// and hands it to the documents (setupRecord).
struct SetupLayout {
  enum Field {
    kKey = 0,
    kSupervisorPassword = 1,
    kReaderPort = 2,
    kReaderBaud = 3,
    kReaderParity = 4,
    kReaderDataBits = 5,
    kReaderStopBits = 6,
    kObecInited = 9,
    kMemoSigned = 10,
    kYearEnd = 11,
    kLastIndex = 12,
    kSiteNumber = 14,
    kObecOn = 15,
    kObecCleared = 16,
    kLabKey = 17,
    kLabAccount = 18,
    kLabName = 19,
    kLabCodeTable = 20,
    kLabPrefix = 21,
  };
};
