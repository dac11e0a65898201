// Stand-ins for the drawing procedures of the object families whose own files are not written
// yet: they draw nothing. A family's file replaces its stand-ins here.
#include "render/object_renderer.h"

