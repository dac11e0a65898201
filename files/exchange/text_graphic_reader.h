// The reader of "TEST" text descriptions (.tst): statements ended by semicolons describe texts,
// open and closed paths of lines or Bezier curves, and compounds of numbered atoms and bonds.
// Coordinates are points with y growing downward. There is no writer.
#pragma once

// Reads the description from the import source: 0 at its end, 97 aborted with the S key, 99 when
// the atom table or the object buffer cannot grow, 4 when the object buffer had no room. A number
// that is not wholly one leaves out the molecule it stands in, or its text or point, and so does a
// word an ATOM or TEXT has no place for, a text that took in later statements (quotes were lost),
// a quote without its pair, a statement longer than the line or a text longer than a label, and a
// statement that begins with no keyword: the format error is then said once after what came in
// (2 when nothing came in, for the driver to say).
int ImportTest();
// One statement up to and with its ";" outside double quotes into destination (at least 256
// bytes; a longer statement is cut at 255 characters, and marked so): tabs as blanks; control
// characters, blanks and bytes above 0x7F before its first character and NULs dropped; a line end a blank, or
// dropped within the quotes; other control characters kept. A line that ends with a ";" inside
// the quotes ends the statement there (a quote lost its pair: marked so). 0, or -1 when the source
// ends first (destination holds what was read).
int ImportStatementRead(char* destination);
