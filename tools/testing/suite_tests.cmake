# Included by ctest (a test program's TEST_INCLUDE_FILES): one ctest test per GoogleTest
# suite of the program, "<program>:<suite>", which runs the suite's tests each in a child
# process of its own ("--ks_suite=<suite>", tests_in_children.h). The list is kept beside
# the program's tests file and made again when the program is newer than it.
function(ks_add_suite_tests program list label workdir env)
  if(NOT EXISTS "${list}" OR "${program}" IS_NEWER_THAN "${list}")
    get_filename_component(name "${program}" NAME)
    execute_process(COMMAND ${env} "${program}" --gtest_list_tests
                    WORKING_DIRECTORY "${workdir}" OUTPUT_VARIABLE listing RESULT_VARIABLE result)
    set(command "")
    foreach(word IN LISTS env ITEMS "${program}")
      string(APPEND command " [==[${word}]==]")
    endforeach()
    set(tests "")
    if(NOT result EQUAL 0)
      # A program that cannot list its tests fails as one test, showing why.
      string(APPEND tests "add_test([==[${name}:listing]==]${command} --gtest_list_tests)\n")
    else()
      string(REPLACE "\n" ";" lines "${listing}")
      foreach(line IN LISTS lines)
        # A suite line: "Suite." or "Prefix/Suite.  # TypeParam = ..."; its tests are indented.
        if(line MATCHES "^([^ #]+)\\.( .*)?$")
          set(suite "${CMAKE_MATCH_1}")
          string(APPEND tests "add_test([==[${name}:${suite}]==]${command} [==[--ks_suite=${suite}]==])\n"
                 "set_tests_properties([==[${name}:${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==] "
                 "LABELS ${label} SKIP_RETURN_CODE 77)\n")
        endif()
      endforeach()
    endif()
    file(WRITE "${list}" "${tests}")
  endif()
  include("${list}")
endfunction()
