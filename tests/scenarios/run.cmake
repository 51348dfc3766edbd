# Runs a scenario through the front end and compares what it printed.
# A folder beside the script named like it with ".data" (NAME.data/ for
# NAME.qvs) is the data folder the run starts with: its files are copied in
# first. Without one the run starts with an empty data folder.
cmake_minimum_required(VERSION 3.25)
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
#   # match: lines         each line of the expected file is a regular
#                          expression matching a whole line of the output, in
#                          order, with any other lines between them (for a
#                          run whose length grows as the game does)
#   # status: 0 1          the exit statuses that pass (default: 0)
#   # then: NEXT.after     a script beside this one (".after", so that it is
#                          no scenario of its own), run next on the same data
#                          folder with its own args: the game's next start;
#                          its output follows, and it must exit with 0
#   # errors: none         no trace line of the run may begin "Error:" (the
#                          run is traced; unless its args ask for the trace
#                          themselves, the trace lines are no output)

# The options that a script's "# args:" header line gives.
function(header_args script out)
  set(found "")
  file(STRINGS ${script} header)
  foreach(line IN LISTS header)
    if(NOT line MATCHES "^#")
      break()
    endif()
    if(line MATCHES "^# args:(.*)$")
      separate_arguments(found UNIX_COMMAND "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
header_args(${QV_SCRIPT} args)
set(front ${QV_FRONT})
set(match "")
set(statuses 0)
set(then "")
set(no_errors FALSE)
file(STRINGS ${QV_SCRIPT} header)
foreach(line IN LISTS header)
  if(NOT line MATCHES "^#")
    break()
  endif()
  if(line MATCHES "^# match: *lines *$")
    set(match lines)
  elseif(line MATCHES "^# then: *([A-Za-z0-9_.]+) *$")
    get_filename_component(dir ${QV_SCRIPT} DIRECTORY)
    set(then ${dir}/${CMAKE_MATCH_1})
  elseif(line MATCHES "^# errors: *none *$")
    set(no_errors TRUE)
  elseif(line MATCHES "^# status:(.*)$")
    separate_arguments(statuses UNIX_COMMAND "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# front: *([a-z]+) *$")
    if(CMAKE_MATCH_1 STREQUAL "quorvane")
      set(front ${QV_FRONT_SHIPPED})
    elseif(NOT CMAKE_MATCH_1 STREQUAL "fixture")
      message(FATAL_ERROR "unknown front end ${CMAKE_MATCH_1}: quorvane or fixture")
    endif()
  endif()
endforeach()
set(traced_by_script FALSE)
if("--trace" IN_LIST args)
  set(traced_by_script TRUE)
endif()
if(no_errors AND NOT traced_by_script)
  list(APPEND args --trace)
endif()
execute_process(
  COMMAND ${front} --data-dir ${QV_DATA} ${args} run ${QV_SCRIPT}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
if(no_errors)
  # Trace lines start at a line's start: each is looked for after a line break.
  string(REGEX MATCHALL "\ntrace: Error:[^\n]*" errors "\n${out}")
  if(errors)
    string(REPLACE ";" "" errors "${errors}")
    message(FATAL_ERROR "the run traced errors${errors}\n--- errors\n${err}")
  endif()
  if(NOT traced_by_script)
    string(REGEX REPLACE "\ntrace: [^\n]*" "" out "\n${out}")
    string(SUBSTRING "${out}" 1 -1 out)
  endif()
endif()
if(NOT then STREQUAL "")
  header_args(${then} then_args)
  execute_process(
    COMMAND ${front} --data-dir ${QV_DATA} ${then_args} run ${then}
    OUTPUT_VARIABLE then_out
    ERROR_VARIABLE then_err
    RESULT_VARIABLE then_rc)
  string(APPEND out "${then_out}")
  string(APPEND err "${then_err}")
  if(NOT then_rc EQUAL 0)
    message(FATAL_ERROR "the next script's exit status ${then_rc}\n${then_out}\n${then_err}")
  endif()
endif()
file(READ ${QV_EXPECTED} want)
if(match STREQUAL "lines")
  # One list entry per line; a ";" in the output would split an entry.
  string(REPLACE ";" "," flat "${out}")
  string(REGEX MATCHALL "[^\n]*\n" got_lines "${flat}")
  string(REGEX MATCHALL "[^\n]*\n" want_lines "${want}")
  set(missing "")
  foreach(pattern IN LISTS want_lines)
    string(REGEX REPLACE "\n$" "" pattern "${pattern}")
    set(found FALSE)
    while(got_lines)
      list(POP_FRONT got_lines got)
      string(REGEX REPLACE "\n$" "" got "${got}")
      if(got MATCHES "^${pattern}$")
        set(found TRUE)
        break()
      endif()
    endwhile()
    if(NOT found)
      set(missing "${pattern}")
      break()
    endif()
  endforeach()
  if(NOT missing STREQUAL "")
    message(FATAL_ERROR "scenario output has no line, in order, matching\n${missing}\n--- got\n${out}--- errors\n${err}")
  endif()
elseif(NOT out STREQUAL want)
  message(FATAL_ERROR "scenario output differs\n--- got\n${out}--- wanted\n${want}--- errors\n${err}")
endif()
if(NOT rc IN_LIST statuses)
  message(FATAL_ERROR "scenario exit status ${rc}\n${err}")
endif()
