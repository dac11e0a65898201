// Stand-in for the reader of drawings older than version 5, which the drawing reader calls
// before that reader is in: it reads nothing.
#include "files/drawing_input.h"

int DrawingReadOlder(DrawingInput&, View*) { return 0; }
