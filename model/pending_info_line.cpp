// Stand-in for the count pane of the shell's info line, which the model, the file code and the
// canvas call before the pane is built: it shows nothing.
#include <cstdint>

void InfoShowCount(uint16_t) {}
