#include <cstring>

#include <gtest/gtest.h>

int runChildRole(int argc, char** argv);

// "--child ROLE ..." runs this executable as the second process of a test.
int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--child") == 0) return runChildRole(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
