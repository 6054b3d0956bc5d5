#include <cstring>

#include <gtest/gtest.h>

#include "tests/app_obec/RequestWriterChild.h"

// "--child ROLE ..." runs this executable as another workstation.
int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--child") == 0) return runRequestWriterChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
