# Runs a scenario through the front end and compares what it printed.
# A folder beside the script named like it with ".data" (NAME.data/ for
# NAME.qvs) is the data folder the run starts with: its files are copied in
# first. Without one the run starts with an empty data folder.
file(REMOVE_RECURSE ${QV_DATA})
file(MAKE_DIRECTORY ${QV_DATA})
string(REGEX REPLACE "\\.qvs$" ".data" prepared ${QV_SCRIPT})
if(IS_DIRECTORY ${prepared})
  file(COPY ${prepared}/ DESTINATION ${QV_DATA})
endif()
# A script may give its own front-end options on its first line:
#   # args: --seed 1 --debug
set(args "")
file(STRINGS ${QV_SCRIPT} first LIMIT_COUNT 1)
if(first MATCHES "^# args:(.*)$")
  separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(
  COMMAND ${QV_FRONT} --data-dir ${QV_DATA} ${args} run ${QV_SCRIPT}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
file(READ ${QV_EXPECTED} want)
if(NOT out STREQUAL want)
  message(FATAL_ERROR "scenario output differs\n--- got\n${out}--- wanted\n${want}--- errors\n${err}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario exit status ${rc}\n${err}")
endif()
