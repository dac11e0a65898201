// Entry point of the main program.
#include "shell/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show_command) {
  return QorvantaMain(instance, previous, command_line, show_command);
}
