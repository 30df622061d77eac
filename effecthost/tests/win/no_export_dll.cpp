// SpyNoExport.dll: a library file without GetEffectsLibrary.
extern "C" int SpyNothing() { return 0; }
