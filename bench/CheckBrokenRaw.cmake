# Runs one benchmark at its small size with its raw side broken on purpose
# (ORVO_BENCH_BREAK_RAW) and passes only when the benchmark fails, saying so:
# a raw side that errors must not print a ratio and exit 0.
#   cmake -DBENCH=<executable> -DFILTER=<benchmark filter> -P CheckBrokenRaw.cmake
set(ENV{ORVO_BENCH_SMALL} 1)
set(ENV{ORVO_BENCH_BREAK_RAW} 1)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${BENCH} --benchmark_filter=${FILTER} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(code EQUAL 0)
  message(FATAL_ERROR "${BENCH} exited 0 with its raw side broken:\n${out}\n${err}")
endif()
if(NOT err MATCHES "raw side failed: ")
  message(FATAL_ERROR "${BENCH} failed (${code}) without saying that its raw side failed:\n${out}\n${err}")
endif()
if(NOT out MATCHES "FAILED \\(its raw side failed\\)")
  message(FATAL_ERROR "${BENCH} printed a ratio for a pair whose raw side failed:\n${out}")
endif()
message(STATUS "${BENCH} failed as it should: ${code}")
