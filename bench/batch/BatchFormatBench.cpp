// Times the claim file's records alone: 20,000 claims of one to three items
// built into batches of 500 with their headers and trailers, as bytes.
//   bench_batch_format [claims]      (default 20000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ministry/formats/ClaimBatch.h"

using namespace kvo::ministry;

int main(int argc, char** argv) {
  const int claims = argc > 1 ? std::atoi(argv[1]) : 20000;
  const DoctorFields doctor{"012345", "1234", "00", "N", "P", "", ""};
  const auto start = std::chrono::steady_clock::now();
  std::size_t bytes = 0;
  int files = 0;
  ClaimBatch batch;
  std::string file = batch.header(doctor, "20240315", "1001", "000000");
  for (int c = 0; c < claims; ++c) {
    ClaimFields claim;
    claim.surname = "PATIENT";
    claim.firstName = "ANNE";
    claim.birthDate = "19600115";
    claim.healthNo = "1234567897";
    claim.versionCode = "AB";
    claim.claimNo = std::to_string(10000000 + c);
    // One, two, three items in turn, so three claims in a row carry six items.
    std::vector<ItemFields> items(static_cast<std::size_t>(1 + c % 3),
                                  ItemFields{"A007", "A", "250.00", "1", "20240310", "33.70"});
    // The check is part of the time measured. A claim that fails it ends the program with 1 and no
    // figures.
    if (!checkClaim(doctor, claim, items, ClaimLimits{}, "20240315").isOk()) return 1;
    // Asked before the claim is added, because a claim's items must all go into one batch. A full
    // batch gives its trailer first; only then is it replaced by an empty one with a new header.
    if (!batch.canTake(static_cast<int>(items.size()))) {
      bytes += file.size() + batch.trailer().size() + 1;
      ++files;
      batch = ClaimBatch();
      file = batch.header(doctor, "20240315", "1001", "000000");
    }
    file += batch.addClaim(doctor, claim, items);
  }
  // The loop closes a file only when another claim needs room, so the last one is closed here.
  // With 0 claims this still counts one file of header and trailer.
  bytes += file.size() + batch.trailer().size() + 1;
  ++files;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("claim records: %d claims in %d files, %zu bytes, %.3f s, %.0f claims/s\n", claims, files, bytes,
              seconds, seconds > 0 ? claims / seconds : 0.0);
  return 0;
}
