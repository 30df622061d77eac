// A small DLL for the loader test.
#include <windows.h>

extern "C" int __stdcall ProbeAdd(int a, int b) { return a + b; }
extern "C" int __cdecl ProbeVersion() { return 7; }
