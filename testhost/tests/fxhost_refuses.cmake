# fxhost refuses what a family does not take: each case a one-line error, exit 1, nothing written;
# a raw value outside its range reaches the effect.
#   cmake -DRUN=wrapper -DFXHOST=fxhost -DDIR=folder -P fxhost_refuses.cmake
file(REMOVE_RECURSE ${DIR})
set(cases
  "Zarnick 0 --param 0=1|Zarnick takes no --param"
  "Zarnick 0 --block b.bin|Zarnick takes no --block"
  "Zarnick 0 --raw-param 0=nan|Zarnick takes no --raw-param"
  "Zarnick 0 --record-hex 010000000100000000|Zarnick's record is 8 bytes, not 9"
  "Zarnick 0 --record-hex 01000000|Zarnick's record is 8 bytes, not 4"
  "Kelvoran 1 --record-hex 00|an effect library takes no --record-hex"
  "Kelvoran 1 --vesker v.png|an effect library takes no --vesker"
  "Kelvoran 1 --param 0=nan|parameter 0 is a slider"
  "Vedazaz 0 --preset 1|Vedazaz takes no --preset"
  "Vovivazo --record-hex 00|Vovivazo takes no --record-hex")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 args)
  list(GET case 1 expected)
  separate_arguments(args)
  execute_process(COMMAND ${RUN} ${FXHOST} render ${args} --size 16x12 --out ${DIR}/refused
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${err}" err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "^fxhost: [^\n]*${expected}" OR err MATCHES "\n" OR EXISTS ${DIR}/refused)
    message(FATAL_ERROR "render ${args}: exit ${rc}, '${err}', expected '${expected}'")
  endif()
endforeach()
execute_process(COMMAND ${RUN} ${FXHOST} render Kelvoran 1 --raw-param 0=nan --raw-param 1=1e30 --raw-param 6=-7
                        --raw-param 2=inf,-inf --size 16x12 --out ${DIR}/raw
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${DIR}/raw/Kelvoran_1_0000.png)
  message(FATAL_ERROR "raw values: exit ${rc}: ${err}")
endif()
