// A fixture for tests on a drawing in memory: fresh object and text buffers, locked, freed after
// the test; the UI doubles are installed as in every UiTest.
#pragma once
#include <gtest/gtest.h>
#include "model/object_buffer.h"
#include "tests/support/ui_fakes.h"

class DrawingTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
  }
  void TearDown() override {
    BuffersUnlock();
    BuffersFree();
  }
};
