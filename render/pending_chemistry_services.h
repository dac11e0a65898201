// Services of the AutoChem geometry and the shell that
// the chemistry drawing calls, declared here until their own modules provide them. The stand-ins
// in pending_chemistry_services.cpp give each its documented behaviour in the simplest form.
#pragma once
#include <windows.h>
#include <cstdint>
#include "render/primitives.h"

struct View;

// Moves the point by the rigid motion that carries the ideal frame (o, m, r) onto the real frame
// (p, a, q).
void PointFrameMap(float point[3], const float p[3], const float a[3], const float q[3], const float o[3],
                   const float m[3], const float r[3]);

// Diagnostic switches of the test dialog.
extern uint16_t DrawElement, WaitMode, StepMode;
// Waits by polling the clock; returns at once while Ctrl is held unless ms is negative.
void DelayMs(int ms);
// While debug output is on and Ctrl is not held, waits for the key to go down and up; returns 1.
int DebugKeyWait(int key);
