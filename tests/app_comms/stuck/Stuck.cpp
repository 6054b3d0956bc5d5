#include <windows.h>

// Stands for a copy utility that never ends: it touches no file and waits.
int main() {
  Sleep(600000);
  return 0;
}
