# One effect of a deliverable through its DLL on the smallest frames, then
# with the extra options given (values no page would store): each render
# ends with exit 0 and a picture.
#   cmake -DRUN=wrapper -DFXHOST=fxhost -DDIR=folder -DWHAT="Kaboral 9" [-DEXTRA="..."] -P fxhost_contract.cmake
file(REMOVE_RECURSE ${DIR})
set(runs "--size 1x1" "--size 2x1" "--size 1x3" "--size 17x9")
if(EXTRA)
  list(APPEND runs "${EXTRA} --size 17x9")
endif()
separate_arguments(what UNIX_COMMAND "${WHAT}")
set(n 0)
foreach(options IN LISTS runs)
  separate_arguments(options UNIX_COMMAND "${options}")
  math(EXPR n "${n} + 1")
  execute_process(COMMAND ${RUN} ${FXHOST} render ${what} ${options} --out ${DIR}/${n}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB pictures ${DIR}/${n}/*.png)
  if(NOT rc EQUAL 0 OR NOT pictures)
    message(FATAL_ERROR "render ${WHAT} ${options}: exit ${rc}: ${err}")
  endif()
endforeach()
