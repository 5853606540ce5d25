# cmake -DFUZZER=binary -DNAME=target -DSEEDS=dir -DREGRESSIONS=dir -DWORK=dir -DSECONDS=n -P run_fuzzer.cmake
# Replays the kept corpus and regression inputs, then fuzzes for SECONDS; fails on any crash.
if(NOT EXISTS ${FUZZER})
  message(FATAL_ERROR "fuzz_${NAME} is not built: ${FUZZER}")
endif()
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/crashes)
set(directories ${WORK}/corpus ${SEEDS})
if(EXISTS ${REGRESSIONS})
  list(APPEND directories ${REGRESSIONS})
endif()
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -max_len=4096
          -print_final_stats=1 -artifact_prefix=${WORK}/crashes/ ${directories}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fuzz_${NAME} failed; the input that did it is in ${WORK}/crashes/: "
                      "keep it in fuzz/regressions/${NAME}/ with the fix")
endif()
