// Temporary stand-in for a service the drawing reader calls before its owner provides it: the
// reader of drawings older than version 5. It goes when that reader is in.
#include "files/drawing_input.h"

int DrawingReadOlder(DrawingInput&, View*) { return 0; }
