# Included by ctest (a test program's TEST_INCLUDE_FILES): one ctest test per GoogleTest
# suite of the program, "<program>:<suite>", which runs the suite's tests each in a child
# process of its own ("--ks_suite=<suite>", tests_in_children.h). The list is kept beside
# the program's tests file and made again when the program, its registration (`since`, the
# including file) or this file is newer than it; a listing that fails is never kept.
# `cmake` is the cmake program (ctest does not define CMAKE_COMMAND).
function(ks_add_suite_tests program list since label workdir cmake env)
  if(EXISTS "${list}" AND NOT "${program}" IS_NEWER_THAN "${list}" AND NOT "${since}" IS_NEWER_THAN "${list}"
     AND NOT "${CMAKE_CURRENT_FUNCTION_LIST_FILE}" IS_NEWER_THAN "${list}")
    include("${list}")
    return()
  endif()
  get_filename_component(name "${program}" NAME)
  execute_process(COMMAND ${env} "${program}" --gtest_list_tests WORKING_DIRECTORY "${workdir}" TIMEOUT 120
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    # The program fails as one test that shows why, and is listed again on the next run.
    file(REMOVE "${list}")
    string(REPLACE "\n" " | " why "listing the tests failed (${result}): ${errors}")
    add_test("${name}:listing" "${cmake}" -E echo "${why}")
    set_tests_properties("${name}:listing" PROPERTIES LABELS ${label} WILL_FAIL TRUE)
    return()
  endif()
  set(command "")
  foreach(word IN LISTS env ITEMS "${program}")
    string(APPEND command " [==[${word}]==]")
  endforeach()
  # Suite and test names are letters, digits, '_' and '/'; the printed parameters may hold
  # anything, and brackets or ';' there would join lines of the list.
  string(REGEX REPLACE "[][;]" "_" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  # A suite line: "Suite." or "Prefix/Suite.  # TypeParam = ..."; its tests are indented.
  # A suite's cost is its number of tests, so that before ctest has timed them the larger
  # suites start first and none is left running alone at the end.
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    elseif(line MATCHES "^  [^ ]" AND suites)
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endforeach()
  set(tests "")
  foreach(suite IN LISTS suites)
    string(APPEND tests "add_test([==[${name}:${suite}]==]${command} [==[--ks_suite=${suite}]==])\n"
           "set_tests_properties([==[${name}:${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==] "
           "LABELS ${label} SKIP_RETURN_CODE 77 COST ${count_${suite}})\n")
  endforeach()
  file(WRITE "${list}" "${tests}")
  include("${list}")
endfunction()
