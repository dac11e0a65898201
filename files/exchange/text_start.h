// What stands at the start of a text file, of each of its lines and at their ends, for every
// reader of the import that reads text (the molecule line reader, the TEST description's
// statements): the byte-order mark other programs save a text with, the end mark DOS programs
// write after its last line, and the line ends of every system.
//
// A line ends at a line feed, at a carriage return and at the two together; carriage returns right
// before a line feed belong to its end (a text saved twice with CR LF). NULs and end marks right
// before a line's end or the text's end are no part of the line (a file padded with NULs, the end
// mark after the last line); anywhere else within a line they are characters of it, so that a
// number they stand in is damaged. Where a line begins, byte-order marks and end marks are passed
// over: the text's start, and the start of each part of files joined into one.
#pragma once
#include <cstddef>

enum { TextMarkLength = 3 };
// UTF-8's byte-order mark.
extern const char TextMark[TextMarkLength + 1];
// DOS's end mark (Ctrl+Z).
const char TextEndMark = '\x1A';

// How a byte stands towards the line it is in.
enum TextByteKind {
  TextByteLine = 0,     // a character of the line (a tab too, which the readers take as a blank)
  TextByteFeed = 1,     // a line feed: the line's end
  TextByteReturn = 2,   // a carriage return: the line's end, with a line feed right after it
  TextByteHeld = 3,     // a NUL or an end mark: no part of a line that ends right after it
};
inline TextByteKind TextByteOf(unsigned char u) {
  if (u >= 32) return TextByteLine;
  return u == '\n' ? TextByteFeed : u == '\r' ? TextByteReturn : u == 0 || u == (unsigned char)TextEndMark ? TextByteHeld : TextByteLine;
}
// Whether a line beginning with u may begin with what a line's start passes over.
inline bool TextStartByte(unsigned char u) { return u == 0xEF || u == (unsigned char)TextEndMark; }

// At the import source's position, where a line begins: passes over the byte-order marks and end
// marks that stand there, and gives how many bytes it passed (0: the source stays where it was).
size_t TextStartPass();
