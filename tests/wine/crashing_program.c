/* Writes through a null pointer, as a fault in a test program would: the
   prefix must let it end at once. It first says that it got this far.
   Usage: crashing_program [--with-user32]. A program with windows has
   user32.dll loaded, and then Wine may ask about the crash in a message box;
   a console program without it goes straight to the debugger. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  /* Both volatile: the pointer is read at run time, so that the compiler
     cannot turn the write into a trap, and the write is never left out. */
  volatile int* volatile pTarget = NULL;
  if (argc > 1 && strcmp(argv[1], "--with-user32") == 0 && !LoadLibraryW(L"user32.dll")) return 2;
  fputs("writing through a null pointer\n", stdout);
  fflush(stdout);
  *pTarget = 1;
  return 0;
}
