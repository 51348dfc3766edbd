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
# The comment lines at the top of a script may choose the front end and
# give it options:
#   # front: quorvane      the shipped game (default: the fixture level's)
#   # args: --seed 1 --debug
set(args "")
set(front ${QV_FRONT})
file(STRINGS ${QV_SCRIPT} header)
foreach(line IN LISTS header)
  if(NOT line MATCHES "^#")
    break()
  endif()
  if(line MATCHES "^# args:(.*)$")
    separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# front: *([a-z]+) *$")
    if(CMAKE_MATCH_1 STREQUAL "quorvane")
      set(front ${QV_FRONT_SHIPPED})
    elseif(NOT CMAKE_MATCH_1 STREQUAL "fixture")
      message(FATAL_ERROR "unknown front end ${CMAKE_MATCH_1}: quorvane or fixture")
    endif()
  endif()
endforeach()
execute_process(
  COMMAND ${front} --data-dir ${QV_DATA} ${args} run ${QV_SCRIPT}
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
