/*
 * Builds small folder trees on disk, calls Qel::rasMakeDir with a full path and checks which
 * folders exist afterwards. The table pins the rule that creation needs a path level named RAS, in
 * upper or lower case, whose parent already exists. The last test puts a plain file in the way and
 * checks that it keeps its contents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "tests/framework_services/CommsFolder.h"

namespace {

struct MakeDirCase {
  const char* existing;                // folders made before, ';' between them
  const char* path;                    // relative to the test folder
  std::vector<const char*> created;    // folders that must exist afterwards
  std::vector<const char*> notCreated; // folders that must not
};

// The last part is added only if it is not empty, so "" gives no folders, and "DATA;DATA\RAS"
// gives DATA before its subfolder.
std::vector<std::string> split(const char* list) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* p = list; *p; ++p) {
    if (*p == ';') {
      parts.push_back(part);
      part.clear();
    } else {
      part += *p;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

TEST(RasMakeDirTest, CreatesTheLevelsBelowTheRasFolder) {
  // TRASH and PRAS merely contain the letters RAS: TRASH\OUT is not created, while PRAS\RAS\OUT
  // is, thanks to its second level.
  const std::vector<MakeDirCase> cases = {
      {"DATA;DATA\\RAS", "DATA\\RAS\\OUT\\DOC1", {"DATA\\RAS\\OUT", "DATA\\RAS\\OUT\\DOC1"}, {}},
      {"DATA;DATA\\RAS", "DATA\\RAS\\OUT\\DOC1\\", {"DATA\\RAS\\OUT\\DOC1"}, {}},
      {"DATA;DATA\\ras", "DATA\\ras\\IN\\MOH", {"DATA\\ras\\IN\\MOH"}, {}},
      {"DATA", "DATA\\RAS", {"DATA\\RAS"}, {}},
      {"DATA", "DATA\\NET\\OUT", {}, {"DATA\\NET", "DATA\\NET\\OUT"}},
      {"TRASH", "TRASH\\OUT", {}, {"TRASH\\OUT"}},
      {"PRAS;PRAS\\RAS", "PRAS\\RAS\\OUT", {"PRAS\\RAS\\OUT"}, {}},
      {"", "NEW\\RAS\\OUT", {}, {"NEW", "NEW\\RAS"}},
  };
  for (const MakeDirCase& c : cases) {
    // Declared inside the loop so that folders made for one case cannot satisfy the next.
    CommsFolder tree;
    for (const std::string& folder : split(c.existing)) tree.makeFolder(folder);
    Qel::rasMakeDir(String(tree.at(c.path).c_str()));
    for (const char* folder : c.created) EXPECT_TRUE(CommsFolder::isFolder(tree.at(folder))) << c.path << ": " << folder;
    for (const char* folder : c.notCreated) EXPECT_FALSE(CommsFolder::exists(tree.at(folder))) << c.path << ": " << folder;
  }
}

TEST(RasMakeDirTest, PlainFileInThePathStopsHarmlessly) {
  CommsFolder tree;
  tree.makeFolder("RAS");
  CommsFolder::store(tree.at("RAS\\OUT"), "a file, not a folder");
  Qel::rasMakeDir(String(tree.at("RAS\\OUT\\DOC1").c_str()));
  EXPECT_EQ(CommsFolder::contents(tree.at("RAS\\OUT")), "a file, not a folder");
}

}  // namespace
