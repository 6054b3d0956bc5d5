#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The report folder's template files: which names it takes, the copy of a
// template from a diskette or another folder, and the installation of a
// received template, which keeps the one it replaces in the folder's ARC.
namespace rpt {

// A template name as REPORT keeps it: one to eight characters of a DOS file
// name (letters, digits and _ $ ~ ! # % ' ( ) @ { } -), no dot, no path.
bool isTemplateName(const std::string& name);
// A received template's file name: a template name and ".RPT", any case.
bool isTemplateFileName(const std::string& fileName);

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

enum class InstallResult { kInstalled, kBadName, kCannotWrite, kCannotArchive };
// Puts the received file into the report folder under its name in capitals.
// A template of that name already there is moved to ARC below the folder
// first (replacing an older one kept there); when anything fails the folder
// keeps the template it had.
InstallResult installTemplate(const std::filesystem::path& reportFolder, const std::string& fileName,
                              const std::filesystem::path& received);

}  // namespace rpt
