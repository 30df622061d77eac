# Fails when a file of a portable library includes a Windows header.
# Run at build time: cmake -DLIST=<file listing paths> -DSTAMP=<stamp> -P CheckPortable.cmake
# platform/base/wintypes.h is the one place that maps Windows types for both builds.
file(STRINGS "${LIST}" files)
set(bad "")
foreach(f IN LISTS files)
  if(f MATCHES "/platform/base/wintypes\\.h$" OR NOT EXISTS "${f}")
    continue()
  endif()
  file(STRINGS "${f}" hits REGEX
    "^[ \t]*#[ \t]*include[ \t]*[<\"](windows|winuser|wingdi|winbase|winreg|commctrl|commdlg|objbase|ole2|oleauto|unknwn|ocidl|comcat|objsafe|shellapi|shlobj|mmsystem|vfw|gdiplus|ddraw)\\.h[>\"]")
  if(hits)
    string(APPEND bad "\n  ${f}: ${hits}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "portable code includes a Windows header (move it to a win/ folder):${bad}")
endif()
file(TOUCH "${STAMP}")
