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
constexpr const char kExtension[] = ".RPT";
constexpr const char kArchiveFolder[] = "ARC";
constexpr const char kNewPrefix[] = "~";

bool isNameCharacter(unsigned char c) {
  return std::isalnum(c) || std::strchr("_$~!#%'()@{}-", c) != nullptr;
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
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

bool isTemplateFileName(const std::string& fileName) {
  const std::size_t extension = sizeof(kExtension) - 1;
  if (fileName.size() <= extension) return false;
  const std::string stem = fileName.substr(0, fileName.size() - extension);
  return upper(fileName.substr(stem.size())) == kExtension && isTemplateName(stem);
}

CopyOutcome copyTemplate(const fs::path& source, const fs::path& destination, std::size_t blockSize) {
  CopyOutcome outcome;
  std::ifstream in(source, std::ios::binary);
  if (!in) return outcome;
  std::error_code error;
  if (fs::exists(destination, error) || error) {
    outcome.result = CopyResult::kCannotCreate;
    return outcome;
  }
  std::ofstream out(destination, std::ios::binary);
  if (!out) {
    outcome.result = CopyResult::kCannotCreate;
    return outcome;
  }
  std::vector<char> block(std::max<std::size_t>(blockSize, 1));
  for (;;) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::streamsize got = in.gcount();
    ++outcome.reads;
    if (in.bad()) {
      outcome.result = CopyResult::kReadFailed;
      break;
    }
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
  if (outcome.result == CopyResult::kCopied && !out) outcome.result = CopyResult::kCannotCreate;
  if (outcome.result != CopyResult::kCopied) removeQuietly(destination);
  return outcome;
}

InstallResult installTemplate(const fs::path& reportFolder, const std::string& fileName, const fs::path& received) {
  if (!isTemplateFileName(fileName)) return InstallResult::kBadName;
  const std::string name = upper(fileName);
  const fs::path live = reportFolder / name;
  const fs::path fresh = reportFolder / (kNewPrefix + name);
  removeQuietly(fresh);
  if (copyTemplate(received, fresh).result != CopyResult::kCopied) return InstallResult::kCannotWrite;
  std::error_code error;
  const bool hadOne = fs::exists(live, error);
  const fs::path archived = reportFolder / kArchiveFolder / name;
  if (hadOne) {
    fs::create_directories(archived.parent_path(), error);
    removeQuietly(archived);
    fs::rename(live, archived, error);
    if (error) {
      removeQuietly(fresh);
      return InstallResult::kCannotArchive;
    }
  }
  fs::rename(fresh, live, error);
  if (!error) return InstallResult::kInstalled;
  if (hadOne) {
    std::error_code ignored;
    fs::rename(archived, live, ignored);
  }
  removeQuietly(fresh);
  return InstallResult::kCannotWrite;
}

}  // namespace rpt
