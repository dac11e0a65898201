// The live GDI objects of the test process, for tests that check nothing is left behind.
#pragma once

int GdiObjectCount();
