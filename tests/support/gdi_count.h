// The live GDI objects of the test process, for tests that check nothing is left behind.
#pragma once

// The count, taken after the platform has made the objects of its own that its first memory,
// screen and metafile contexts of a process create and keep (so that a test run alone counts as
// one run after others does).
int GdiObjectCount();
