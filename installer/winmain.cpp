// Entry point of the installer.
#include <windows.h>
#include "installer/install_program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  return InstallerMain(instance, previous, command_line, show);
}
