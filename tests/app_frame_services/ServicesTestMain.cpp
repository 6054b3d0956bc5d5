#include <cstring>

#include <gtest/gtest.h>

#include "ServicesChild.h"

// "--child ROLE ..." runs this executable as a second workstation.
int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--child") == 0) return kvo::test::runChildRole(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
