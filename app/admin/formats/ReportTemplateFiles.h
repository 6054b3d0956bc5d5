#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The report folder's template files: which names it takes and the copy of
// a template from a diskette or another folder.
namespace rpt {

// A template name as REPORT keeps it: one to eight characters of a DOS file
// name (letters, digits and _ $ ~ ! # % ' ( ) @ { } -), no dot, no path.
bool isTemplateName(const std::string& name);

enum class CopyResult { kCopied, kSourceMissing, kCannotCreate, kReadFailed };
struct CopyOutcome {
  CopyResult result = CopyResult::kSourceMissing;
  // The reads made, the last one (which ends the copy) included.
  int reads = 0;
};
// Copies source to destination in blocks until a read returns nothing. The
// destination must not exist; after a failed read or write it is removed
// again, so that no half-copied template stays behind.
CopyOutcome copyTemplate(const std::filesystem::path& source, const std::filesystem::path& destination,
                         std::size_t blockSize = 2048);

}  // namespace rpt
