/*
 * Checks template names and copies a template file block by block. copyTemplate starts from
 * "source missing" and replaces that result as it gets further; every failure after the
 * destination was opened runs through the same end, which closes the file and then removes it.
 */
#include "app/admin/formats/ReportTemplateFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace rpt {

namespace {

constexpr std::size_t kMostNameLength = 8;

bool isNameCharacter(unsigned char c) {
  // strchr also finds the terminating zero of its list, so a zero character has to be ruled out
  // first.
  return c != 0 && (std::isalnum(c) || std::strchr("_$~!#%'()@{}-", c) != nullptr);
}

void removeQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace

bool isTemplateName(const std::string& name) {
  if (name.empty() || name.size() > kMostNameLength) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return isNameCharacter(static_cast<unsigned char>(c)); });
}

CopyOutcome copyTemplate(const fs::path& source, const fs::path& destination, std::size_t blockSize) {
  CopyOutcome outcome;
  std::ifstream in(source, std::ios::binary);
  if (!in) return outcome;
  std::error_code error;
  // An error while looking counts as "exists": the copy never opens a destination it could not
  // check, as opening would empty it.
  if (fs::exists(destination, error) || error) {
    outcome.result = CopyResult::kCannotCreate;
    return outcome;
  }
  std::ofstream out(destination, std::ios::binary);
  if (!out) {
    outcome.result = CopyResult::kCannotCreate;
    return outcome;
  }
  // At least one byte, because an empty block would read nothing and pass for the end of the file.
  std::vector<char> block(std::max<std::size_t>(blockSize, 1));
  for (;;) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::streamsize got = in.gcount();
    ++outcome.reads;
    if (in.bad()) {
      outcome.result = CopyResult::kReadFailed;
      break;
    }
    // A short last block only sets the end and fail flags, so it is still written and the next
    // read returns nothing. 5000 bytes in blocks of 2048 give 2048, 2048, 904 and 0: four reads.
    if (got == 0) {
      outcome.result = CopyResult::kCopied;
      break;
    }
    if (!out.write(block.data(), got)) {
      outcome.result = CopyResult::kCannotCreate;
      break;
    }
  }
  out.close();
  // Closing writes out what is still buffered, so a full disk may show only here.
  if (outcome.result == CopyResult::kCopied && !out) outcome.result = CopyResult::kCannotCreate;
  if (outcome.result != CopyResult::kCopied) removeQuietly(destination);
  return outcome;
}

}  // namespace rpt
