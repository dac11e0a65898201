// The reader of "TEST" text descriptions (.tst): statements ended by semicolons describe texts,
// open and closed paths of lines or Bezier curves, and compounds of numbered atoms and bonds.
// Coordinates are points with y growing downward. There is no writer.
#pragma once

// Reads the description from the import source: 0 at its end, 97 aborted with the S key, 99 when
// the atom table or the object buffer cannot grow.
int ImportTest();
// One statement up to and with its ";" outside double quotes into destination (at least 256
// bytes; a longer statement is cut at 255 characters): tabs as blanks, control characters
// dropped. 0, or -1 when the source ends first (destination holds what was read).
int ImportStatementRead(char* destination);
