# Run after a test program is built: lists its cases and writes one CTest
# test per gtest suite (all cases of the suite in one process), plus one test
# per ALONE or LOCK group with its property. Starting a process per case cost
# more than most cases themselves (the offscreen application, the libraries),
# and several of them at once cost more again.
#
# Variables: TEST_PROGRAM (the name tests carry before their suite),
# TEST_EXECUTABLE, TEST_WORKING_DIR, LMW_SOURCE_DIR and LMW_BUILD_DIR (handed
# to the tests), CTEST_FILE, ALONE (a gtest filter), LOCKS
# (name,filter,name,filter...), EACH (a gtest filter: its cases get a test
# each, so that long cases of one suite run side by side), COST (CTest's
# COST of every test of the program; empty: none).

cmake_minimum_required(VERSION 3.25)

# A gtest filter pattern ("A.*:B.C?") as a regular expression.
function(lmw_filter_regex filter out)
  set(_parts "")
  string(REPLACE ":" ";" _pats "${filter}")
  foreach(_p IN LISTS _pats)
    string(REGEX REPLACE "([][+.^$(){}|\\\\])" "\\\\\\1" _p "${_p}")
    string(REPLACE "*" ".*" _p "${_p}")
    string(REPLACE "?" "." _p "${_p}")
    list(APPEND _parts "^${_p}$")
  endforeach()
  list(JOIN _parts "|" _re)
  set(${out} "${_re}" PARENT_SCOPE)
endfunction()

set(TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LMW_SOURCE_DIR=${LMW_SOURCE_DIR};LMW_BUILD_DIR=${LMW_BUILD_DIR}")
string(REPLACE "," ";" LOCKS "${LOCKS}")
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${TEST_WORKING_DIR}"
                OUTPUT_VARIABLE _out RESULT_VARIABLE _rc ERROR_VARIABLE _err TIMEOUT 60)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "lmw: ${TEST_EXECUTABLE} could not list its tests (${_rc}): ${_err}")
endif()

# "Suite." lines (a parameterised suite carries "  # TypeParam = ..."), then
# "  Case" lines (a parameterised case carries "  # GetParam() = ...").
string(REPLACE "\n" ";" _lines "${_out}")
set(_suites "")
set(_suite "")
foreach(_line IN LISTS _lines)
  string(REGEX REPLACE "  #.*$" "" _line "${_line}")
  if(_line MATCHES "^DISABLED_[^ ]*\\.$")
    # The other process of a test that starts its own program again: not a
    # test of its own (the parent runs it and checks what it did).
    set(_suite "")
  elseif(_line MATCHES "^([^ ]+)\\.$")
    set(_suite "${CMAKE_MATCH_1}")
    list(APPEND _suites "${_suite}")
    set(_cases_${_suite} "")
  elseif(_line MATCHES "^  ([^ ]+)" AND _suite)
    list(APPEND _cases_${_suite} "${_suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

set(_script "")
set(_cost "")
if(COST)
  set(_cost " COST ${COST}")
endif()
macro(lmw_emit name filter props)
  string(APPEND _script
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==]${_cost} ${props})\n")
endmacro()

# The groups that must not run side by side, and the cases they take.
set(_special "")
set(_groups "")
if(ALONE)
  list(APPEND _groups "<alone>" "${ALONE}")
endif()
if(EACH)
  list(APPEND _groups "<each>" "${EACH}")
endif()
list(APPEND _groups ${LOCKS})
while(_groups)
  list(POP_FRONT _groups _lock _filter)
  lmw_filter_regex("${_filter}" _re)
  set(_hit FALSE)
  foreach(_s IN LISTS _suites)
    foreach(_c IN LISTS _cases_${_s})
      if(_c MATCHES "${_re}")
        list(APPEND _special "${_c}")
        set(_hit TRUE)
      endif()
    endforeach()
  endforeach()
  if(NOT _hit)
    message(FATAL_ERROR "lmw: no case of ${TEST_EXECUTABLE} matches ${_filter}")
  endif()
  if(_lock STREQUAL "<each>")
    foreach(_s IN LISTS _suites)
      foreach(_c IN LISTS _cases_${_s})
        if(_c MATCHES "${_re}")
          lmw_emit("${TEST_PROGRAM}:${_c}" "${_c}" "")
        endif()
      endforeach()
    endforeach()
  elseif(_lock STREQUAL "<alone>")
    lmw_emit("${TEST_PROGRAM}:${_filter}" "${_filter}" "RUN_SERIAL TRUE")
  else()
    lmw_emit("${TEST_PROGRAM}:${_filter}" "${_filter}" "RESOURCE_LOCK ${_lock}")
  endif()
endwhile()

foreach(_s IN LISTS _suites)
  set(_left "")
  set(_taken "")
  foreach(_c IN LISTS _cases_${_s})
    if(_c IN_LIST _special)
      list(APPEND _taken "${_c}")
    else()
      list(APPEND _left "${_c}")
    endif()
  endforeach()
  if(NOT _left)
    continue()
  endif()
  set(_filter "${_s}.*")
  if(_taken)
    list(JOIN _taken ":" _neg)
    set(_filter "${_s}.*-${_neg}")
  endif()
  lmw_emit("${TEST_PROGRAM}:${_s}" "${_filter}" "")
endforeach()

file(WRITE "${CTEST_FILE}" "${_script}")
