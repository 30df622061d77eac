# Type libraries from our own IDL with widl (win32 build only).
#
#   fx_typelib(TARGET IDL [DEPENDS files...])
#       compiles IDL into <name>.tlb in the current binary folder, and lets the
#       target's .rc files include it (1 TYPELIB "<name>.tlb") and rebuild with it.
# Imports resolve from the repository root. Standard IDL files come from libwine-dev's include folder, stdole2.tlb from
# wine's i386 library folder.
include_guard(GLOBAL)

if(FX_WIN32)
  find_program(FX_WIDL NAMES i686-w64-mingw32-widl widl REQUIRED)
  find_path(FX_IDL_INCLUDE oaidl.idl PATHS /usr/include/wine/wine/windows /usr/include/wine/windows
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  find_path(FX_STDOLE2_DIR stdole2.tlb PATHS /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows
            /usr/lib/i386-linux-gnu/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endif()

function(fx_typelib target idl)
  cmake_parse_arguments(A "" "" "DEPENDS" ${ARGN})
  if(NOT FX_WIN32)
    return()
  endif()
  get_filename_component(idl_abs ${idl} ABSOLUTE)
  get_filename_component(name ${idl} NAME_WE)
  set(tlb ${CMAKE_CURRENT_BINARY_DIR}/${name}.tlb)
  add_custom_command(OUTPUT ${tlb}
    COMMAND ${FX_WIDL} -m32 -t -I${FX_ROOT} -I${FX_IDL_INCLUDE} -L${FX_STDOLE2_DIR} -o ${tlb} ${idl_abs}
    DEPENDS ${idl_abs} ${A_DEPENDS}
    WORKING_DIRECTORY ${FX_ROOT}
    COMMENT "widl ${name}.idl" VERBATIM)
  add_custom_target(${target}_typelib DEPENDS ${tlb})
  add_dependencies(${target} ${target}_typelib)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  get_target_property(sources ${target} SOURCES)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.rc$")
      set_property(SOURCE ${s} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${tlb})
    endif()
  endforeach()
endfunction()
