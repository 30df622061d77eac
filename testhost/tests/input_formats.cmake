# fxhost over one picture in every format: the same output from each (JPEG
# within its tolerance); a truncated file, a text file and a picture too large
# each give a one-line error naming the file, exit 1 and write nothing.
#   cmake -DRUN=wrapper -DFXHOST=fxhost -DTOOL=input_formats -DDIR=folder -P input_formats.cmake
file(REMOVE_RECURSE ${DIR})
execute_process(COMMAND ${RUN} ${TOOL} write ${DIR}/in RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write the pictures")
endif()
foreach(format bmp tga pct jpg png tif)
  execute_process(COMMAND ${RUN} ${FXHOST} render Calvora_Letterbox --preset 2 --a ${DIR}/in/ref.${format}
                  --out ${DIR}/${format} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ref.${format}: exit ${rc}: ${err}")
  endif()
endforeach()
execute_process(COMMAND ${RUN} ${TOOL} compare ${DIR} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "outputs differ: ${err}")
endif()
foreach(case "truncated.png|truncated or damaged PNG" "notes.txt|not a picture" "huge.bmp|too large")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 expected)
  execute_process(COMMAND ${RUN} ${FXHOST} render Calvora_Letterbox --a ${DIR}/in/${name} --out ${DIR}/bad
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${err}" err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "${name}: ${expected}" OR err MATCHES "\n" OR EXISTS ${DIR}/bad)
    message(FATAL_ERROR "${name}: exit ${rc}, '${err}'")
  endif()
endforeach()
message(STATUS "every format gives the same frame; bad files give one line")
