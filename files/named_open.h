// Opening a named drawing without a dialog: the file named on the command line, a linked file or
// a template handed over by the OLE server.
#pragma once

// Opens the named drawing in place of the current one; zoom 1 fits the view to it. A bare name
// is looked for in the remembered drawing directory and gets ".qvz" when it has no extension.
// 1 when a drawing was opened; 0 for an empty, overlong or unopenable name (message 926) or a
// reader failure, with an empty drawing left.
int StartDatei(const char* name, int zoom);
