// Entry point of the installer's tests: GoogleTest under Wine with the installer's hooks in
// their test state, so no real message box can block a run and no wait costs time.
#include <gtest/gtest.h>
#include "tests/installer/install_fakes.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  InstallFakesReset();
  return RUN_ALL_TESTS();
}
