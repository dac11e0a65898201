// A fixture for tests on a drawing in memory: fresh object and text buffers, locked, freed after
// the test; the UI doubles are installed as in every UiTest.
#pragma once
#include <gtest/gtest.h>
#include "model/object_buffer.h"
#include "tests/support/ui_fakes.h"

// Appends an empty record of the type with the identity matrix after the last one, keeping the
// scratch slots free; returns its index.
inline int TestRecordAppend(uint8_t type) {
  EXPECT_TRUE(ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 3), 0));
  int i = ++ObjectBuffer.Count;
  ObjectRecord& r = RecWrite(i);
  r = ObjectRecord{};
  r.Type = type;
  r.Matrix[0] = r.Matrix[3] = 1.0f;
  return i;
}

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
