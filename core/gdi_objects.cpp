// Storage of the long-lived GDI objects.
#include "core/gdi_objects.h"

ShellGdiObjectSet ShellGdiObjects = {};
