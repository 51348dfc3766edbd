# Every test carries exactly one of the labels that choose a run: none
# is left out of `ctest -L unit` and the others by being forgotten, and
# none runs twice in a run of all four.
cmake_minimum_required(VERSION 3.25)
set(kinds unit scenario soak sweep)

# The names of the tests that `ctest -N` lists with these options.
function(listed out)
  execute_process(COMMAND ${QV_CTEST} --test-dir ${QV_BUILD} -N ${ARGN}
    OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ctest -N ${ARGN} failed (${rc})\n${text}")
  endif()
  string(REPLACE ";" "," text "${text}")
  string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" lines "${text}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

listed(all)
list(LENGTH all total)
if(total EQUAL 0)
  message(FATAL_ERROR "ctest lists no tests in ${QV_BUILD}")
endif()

string(JOIN "|" any ${kinds})
listed(bare -LE "^(${any})$")
if(bare)
  list(JOIN bare "\n  " bare)
  message(FATAL_ERROR "tests without one of the labels ${kinds}:\n  ${bare}")
endif()

# Each test has a label now, so the lists add up to more than all tests
# exactly when some test stands in two of them.
set(labelled "")
foreach(kind IN LISTS kinds)
  listed(these -L "^${kind}$")
  list(APPEND labelled ${these})
endforeach()
list(SORT labelled)
set(twice "")
set(last "")
foreach(name IN LISTS labelled)
  if(name STREQUAL last)
    list(APPEND twice "${name}")
  endif()
  set(last "${name}")
endforeach()
if(twice)
  list(REMOVE_DUPLICATES twice)
  list(JOIN twice "\n  " twice)
  message(FATAL_ERROR "tests with two of the labels ${kinds}:\n  ${twice}")
endif()
