// KVODATA DIR [--demo] [--patients N] [--claims N] [--payments N] [--batch-claims N] [--today YYYYMMDD]
//         [--server CONNECTION [--copy | --copy-back]]
// Creates a data directory with every table of the system; with --demo (or
// --patients) it also fills in a demo practice seen from today. With
// --server the tables go to a database server instead, or with --copy the
// tables of the local data directory DIR are copied there; --copy-back
// copies the server's tables back into DIR.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"
#ifdef KVODATA_SEALS
#include "framework/services/ProtectedText.h"
#endif
#ifdef KVODATA_SERVER
#include "platform/xbase-client/ServerConnection.h"
#include "platform/xbase-client/ServerSql.h"
#include "tools/mkdata/ServerCopyBack.h"
#include "tools/mkdata/ServerStore.h"
#endif

namespace {

#ifdef KVODATA_SEALS
// The demo's first doctor transmits with it; sealed for the user who makes
// the demo, as the program keeps dial-up passwords.
constexpr const char* kDemoDialUpPassword = "DEMO1234";
#endif

// Prints the problem, if there is one, and then the help text. It returns the exit code 2, so that
// callers can leave main with it directly; 1 is kept for runs that started and failed.
int usage(const char* pProblem) {
  if (pProblem) std::fprintf(stderr, "KVODATA: %s\n", pProblem);
  std::fprintf(stderr,
               "Usage: KVODATA DIR [--demo] [--patients N] [--claims N] [--payments N] [--batch-claims N]\n"
               "               [--today YYYYMMDD]\n"
               "  Creates every table of a data directory in DIR, with its folders.\n"
               "  --demo        also writes a demo practice (300 patients)\n"
               "  --patients N  the demo practice with N patients (1 to 1000000)\n"
               "  --claims N    adds N private and insured claims (0 to 1000000)\n"
               "  --payments N  adds N payments on those accounts (0 to 1000000)\n"
               "  --batch-claims N  instead of the demo: one doctor's N completed claims (1 to 1000000)\n"
               "  --today D     the day the demo practice is seen from (default: today)\n"
#ifdef KVODATA_SERVER
               "  --server C    the tables go to the database server of the ODBC connection text C\n"
               "                (no password in it: the server's own means give it, a pgpass file or a\n"
               "                data source of the ODBC manager); DIR keeps the folders\n"
               "  --copy        with --server: copies the tables of the local data directory DIR there\n"
               "  --copy-back   with --server: copies the server's tables back into DIR, which holds no\n"
               "                table yet, and removes its marker\n"
#endif
               );
  return 2;
}

// The workstation's local date: the one place the tool reads the clock.
int systemToday() {
  std::time_t now = std::time(nullptr);
  const std::tm* pLocal = std::localtime(&now);
  // The C library counts years from 1900 and months from 0, so tm_year 99 becomes 1999 and tm_mon
  // 0 becomes month 1.
  return mkdata::dayNumber({pLocal->tm_year + 1900, pLocal->tm_mon + 1, pLocal->tm_mday});
}

#ifdef KVODATA_SERVER
// Everything goes into one transaction: a failed run leaves the server as
// it was.
int runServer(const std::string& directory, const std::string& connection, bool isCopy,
              const mkdata::DataDirectoryOptions& options) {
  // The steps depend on their order: connect, check the encoding, begin, create the server
  // functions, fill the tables, write the marker, commit. From begin onwards each step runs only
  // if the one before succeeded, and a failure of any ends in the rollback below.
  xclient::OdbcSession session;
  if (session.connect(connection) != 0) {
    std::fprintf(stderr, "KVODATA: could not reach the server: %s\n", session.lastError().c_str());
    return 1;
  }
  std::vector<std::string> lines;
  std::string error;
  // Texts are the workstations' 8-bit code page, kept byte for byte.
  std::vector<xclient::SqlRow> encoding;
  // The result of the query is not tested here, because a failed one leaves no row: kept is then
  // empty and the check below refuses the database.
  session.run("SELECT current_setting('server_encoding')", {}, &encoding);
  const std::string kept = encoding.empty() ? std::string() : encoding[0][0].text;
  // Both encodings hold one byte per character, so field widths counted in bytes stay true. In
  // UTF-8 a letter such as ä would take two bytes instead of one.
  if (kept != "SQL_ASCII" && kept != "WIN1252") {
    std::fprintf(stderr, "KVODATA: the database keeps its text as %s; create it with ENCODING 'WIN1252' (or "
                         "'SQL_ASCII'), LC_COLLATE 'C', LC_CTYPE 'C' and TEMPLATE template0\n", kept.c_str());
    return 1;
  }
  // The functions are created inside the transaction too, so a rollback takes them away together
  // with the tables.
  bool ok = session.begin() == 0 && xclient::createServerFunctions(session) == 0;
  if (!ok) error = "could not prepare the database: " + session.lastError();
  if (ok && isCopy) {
    // A copy takes its rows from the local tables alone; the demo options are not consulted on
    // this path.
    ok = mkdata::copyToServer(directory, session, lines, error);
  } else if (ok) {
    // The same creator serves local and server tables: only the store it is given differs, and the
    // directory is still passed for its folders.
    mkdata::ServerStore store(session);
    mkdata::DataDirectoryReport report;
    ok = mkdata::createDataDirectory(directory, options, store, report);
    error = report.error;
    lines = report.lines;
  }
  // Written before the commit, so that a marker that cannot be written still lets the whole
  // transaction be rolled back.
  ok = ok && mkdata::writeServerMarker(directory, error);
  // Until the commit succeeds nothing is kept, so its failure is treated like that of any earlier
  // step.
  if (ok && session.commit() != 0) {
    ok = false;
    error = "the server did not keep the tables: " + session.lastError();
  }
  if (!ok) {
    session.rollback();
    std::fprintf(stderr, "KVODATA: %s; nothing was written to the server\n", error.c_str());
    return 1;
  }
  // The report waits until after the commit, so no table is announced as copied or created that
  // the server then dropped.
  for (const std::string& line : lines) std::printf("KVODATA: %s\n", line.c_str());
  std::printf("KVODATA: the tables are on the server; start the program with /C\n");
  return 0;
}

// The server is only read; a failed run may leave some tables in DIR.
int runCopyBack(const std::string& directory, const std::string& connection) {
  // Unlike runServer, this neither checks the encoding nor opens a transaction of its own;
  // copyFromServer gets the session as connected.
  xclient::OdbcSession session;
  if (session.connect(connection) != 0) {
    std::fprintf(stderr, "KVODATA: could not reach the server: %s\n", session.lastError().c_str());
    return 1;
  }
  std::vector<std::string> lines;
  std::string error;
  // On failure only the reason is printed; lines already gathered are dropped with the run.
  if (!mkdata::copyFromServer(directory, session, lines, error)) {
    std::fprintf(stderr, "KVODATA: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& line : lines) std::printf("KVODATA: %s\n", line.c_str());
  std::printf("KVODATA: the tables are in the folder; start the program without /C\n");
  return 0;
}
#endif

}  // namespace

// Reads all arguments first, then checks how they fit together, and only then touches a server or
// folder, so a usage mistake changes nothing. Exit codes are 0 for success, 1 for a failed run and
// 2 for wrong usage.
int main(int argc, char** argv) {
  std::string directory;
  std::string server;
  bool isCopy = false;
  bool isCopyBack = false;
  mkdata::DataDirectoryOptions options;
  // Set before the arguments are read, so that --today can replace it.
  options.demo.today = systemToday();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--demo") {
      options.isDemo = true;
    } else if (arg == "--server") {
      if (i + 1 == argc) return usage("--server needs a connection text");
      // The increment takes the value along with its option, so the loop does not see it as an
      // argument of its own. The check before it keeps the index inside argv.
      server = argv[++i];
    } else if (arg == "--copy") {
      isCopy = true;
    } else if (arg == "--copy-back") {
      isCopyBack = true;
    } else if (arg == "--batch-claims") {
      if (i + 1 == argc) return usage("--batch-claims needs a value");
      char* pEnd = nullptr;
      long claims = std::strtol(argv[++i], &pEnd, 10);
      // A character left over after the digits refuses the value, so 12x fails. An empty value
      // reads as 0 and falls below the range, and a number too large for long comes back as the
      // largest long, which is above it.
      if (*pEnd || claims < 1 || claims > 1000000) return usage("--batch-claims wants a number from 1 to 1000000");
      options.batchClaims = static_cast<int>(claims);
    } else if (arg == "--claims" || arg == "--payments") {
      if (i + 1 == argc) return usage((arg + " needs a value").c_str());
      char* pEnd = nullptr;
      long count = std::strtol(argv[++i], &pEnd, 10);
      // Zero is allowed here, unlike for patients and batch claims: it simply adds nothing.
      if (*pEnd || count < 0 || count > 1000000) return usage((arg + " wants a number from 0 to 1000000").c_str());
      (arg == "--claims" ? options.demo.accountClaims : options.demo.accountPayments) = static_cast<int>(count);
      // Asking for claims or payments implies the demo practice, since they belong to its
      // accounts; --demo need not be given as well.
      options.isDemo = true;
    } else if (arg == "--patients" || arg == "--today") {
      if (i + 1 == argc) return usage((arg + " needs a value").c_str());
      std::string value = argv[++i];
      if (arg == "--today") {
        if (!mkdata::parseDateText(value, options.demo.today)) return usage("--today wants a date as YYYYMMDD");
        // The date shares only the fetching of its value with --patients. Going on from here keeps
        // it from being read as a patient count and from switching the demo on.
        continue;
      }
      char* pEnd = nullptr;
      long patients = std::strtol(value.c_str(), &pEnd, 10);
      if (*pEnd || patients < 1 || patients > 1000000) return usage("--patients wants a number from 1 to 1000000");
      options.demo.patients = static_cast<int>(patients);
      options.isDemo = true;
    } else if (!arg.empty() && arg[0] == '-') {
      // Reached only after the known options, so a mistyped one is reported instead of being taken
      // for the directory. A folder whose name begins with a dash must be given with a path before
      // it, such as ./-data.
      return usage(("unknown option " + arg).c_str());
    } else if (directory.empty()) {
      directory = arg;
    } else {
      return usage("give one data directory");
    }
  }
  if (directory.empty()) return usage(nullptr);
  // Checked after the loop because the options may come in any order: --copy may stand before
  // --server.
  if ((isCopy || isCopyBack) && server.empty()) return usage("--copy and --copy-back need --server");
  if (isCopy && isCopyBack) return usage("give --copy or --copy-back");
#ifdef KVODATA_SERVER
  // Tested before any connection is tried. An empty text, meaning no --server, goes through the
  // same test.
  if (xclient::holdsPassword(server)) return usage("the connection text may not carry a password");
  // The server text cannot be empty here, as the check above already refused --copy-back without
  // it.
  if (isCopyBack) return runCopyBack(directory, server);
  if (!server.empty()) return runServer(directory, server, isCopy, options);
#else
  // Refused rather than ignored, since otherwise the tables would quietly be made in the local
  // folder.
  if (!server.empty()) return usage("this build has no client/server mode");
#endif

#ifdef KVODATA_SEALS
  if (options.isDemo) options.demo.dialUpPassword = protectedtext::seal(kDemoDialUpPassword);
#endif
  mkdata::EngineStore store;
  mkdata::DataDirectoryReport report;
  if (!mkdata::createDataDirectory(directory, options, store, report)) {
    std::fprintf(stderr, "KVODATA: %s\n", report.error.c_str());
    return 1;
  }
  for (const std::string& line : report.lines) std::printf("KVODATA: %s\n", line.c_str());
  return 0;
}
