# Project helpers: every folder is one static library whose sources are the .cpp files
# beside its CMakeLists; tests sit in the folder's test/ directory, one test program per
# folder (two where some of its tests run threads).

set(KS_ROOT ${CMAKE_SOURCE_DIR})
include(GoogleTest)
set(KS_FUZZ_SECONDS 2 CACHE STRING "Seconds each fuzz target runs in the test suite (tools/fuzz-long runs them longer)")
# What every test process gets in its environment: headless SDL, and in sanitizer builds
# the suppressions for the graphics driver (its leaks, its uninstrumented threads).
set(KS_TEST_ENV "env;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;KS_BUILD_DIR=${CMAKE_BINARY_DIR}")
if(KS_SANITIZE MATCHES "address")
  list(APPEND KS_TEST_ENV "LSAN_OPTIONS=suppressions=${KS_ROOT}/tools/lsan.supp")
  # A leak check at each test's exit scans all the heap the test loaded: it doubled the
  # sanitizer tree's run. The fuzz targets keep theirs, on every input.
  option(KS_TEST_LEAK_CHECKS "Leak checks at the exit of every test process" OFF)
  if(NOT KS_TEST_LEAK_CHECKS)
    list(APPEND KS_TEST_ENV "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
if(KS_SANITIZE MATCHES "thread")
  list(APPEND KS_TEST_ENV "TSAN_OPTIONS=suppressions=${KS_ROOT}/tools/tsan.supp")
endif()
define_property(GLOBAL PROPERTY KS_THREAD_TESTS BRIEF_DOCS "tests run under ThreadSanitizer" FULL_DOCS "tests run under ThreadSanitizer")
define_property(GLOBAL PROPERTY KS_FUZZ_TARGETS BRIEF_DOCS "libFuzzer targets" FULL_DOCS "libFuzzer targets")
define_property(GLOBAL PROPERTY KS_UBSAN_TESTS BRIEF_DOCS "tests run under UBSan" FULL_DOCS "tests run under UBSan")
define_property(GLOBAL PROPERTY KS_LIBRARIES BRIEF_DOCS "project libraries" FULL_DOCS "project libraries")
define_property(GLOBAL PROPERTY KS_DEFAULT_TEST_TARGETS BRIEF_DOCS "what the default test run needs built"
                FULL_DOCS "what the default test run needs built")

# ks_library(name [DEPS libs...] [SOURCES extra...]): a static library of the folder's *.cpp.
function(ks_library name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs AND NOT A_SOURCES)
    # A folder whose sources have not been written yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${KS_ROOT})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${KS_ROOT})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY KS_LIBRARIES ${name})
endfunction()

# ks_test_program(target LABEL label SOURCES files... [DEPS libs...] [NEEDS targets...]
# [DEFINITIONS defs...]): one GoogleTest program of many test files, each test run in a
# process of its own (in the program's own temporary folder, tools/testing): ctest starts
# the program once per suite, which runs each test in a child; long tests are started one by
# one.
# NEEDS names programs the tests start, built before them.
function(ks_test_program target)
  cmake_parse_arguments(A "" "LABEL" "SOURCES;DEPS;NEEDS;DEFINITIONS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_include_directories(${target} PRIVATE ${KS_ROOT})
  target_compile_definitions(${target} PRIVATE ${A_DEFINITIONS} ${KS_TEST_PCH_DEFINITIONS})
  target_compile_options(${target} PRIVATE ${KS_TEST_FILE_OPTIONS})
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gtest ks_test_main pthread)
  target_precompile_headers(${target} REUSE_FROM ks_test_pch)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(A_NEEDS)
    add_dependencies(${target} ${A_NEEDS})
  endif()
  # Tests run headless; the environment goes through the executor because test
  # properties cannot carry a list.
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${KS_TEST_ENV}")
  if(NOT A_LABEL STREQUAL "long")
    set_property(GLOBAL APPEND PROPERTY KS_DEFAULT_TEST_TARGETS ${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY KS_TEST_PROGRAMS ${target})
  if(A_LABEL STREQUAL "long")
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
      PROPERTIES LABELS ${A_LABEL})
    return()
  endif()
  # The default run's tests go a suite to a program start (tools/testing/suite_tests.cmake):
  # starting a program, the sanitizers' above all, costs more than most tests.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(GENERATE OUTPUT ${include} CONTENT
"include([==[${KS_ROOT}/tools/testing/suite_tests.cmake]==])
if(EXISTS [==[$<TARGET_FILE:${target}>]==])
  ks_add_suite_tests([==[$<TARGET_FILE:${target}>]==] [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==]
                     [==[${include}]==] ${A_LABEL} [==[${CMAKE_BINARY_DIR}/tests]==] [==[${CMAKE_COMMAND}]==]
                     [==[${KS_TEST_ENV}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# ks_tests(lib [UNDEFINED] [DEPS libs...] [THREADS files...] [LONG files...] [NEEDS targets...]):
# the folder's test/*_test.cpp as one test program, <lib>_tests, labelled unit; the files
# named in THREADS form a second, <lib>_thread_tests, labelled threads, which the test
# command also builds and runs under ThreadSanitizer; those named in LONG a third,
# <lib>_long_tests, labelled long, which the test command leaves out (tools/long-tests
# runs them). With UNDEFINED the unit tests are labelled unit-ubsan (matched by -L unit
# and -L ubsan) and also run in the sanitizer tree.
# Shared helpers (test/*_fixture.cpp) are compiled once, into <lib>_test_fixtures, with the
# build's optimisation: they run the work the tests check.
function(ks_tests lib)
  cmake_parse_arguments(A "UNDEFINED" "" "DEPS;THREADS;LONG;NEEDS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test/*_fixture.cpp)
  set(fixtures "")
  if(helpers)
    set(fixtures ${lib}_test_fixtures)
    add_library(${fixtures} STATIC ${helpers})
    target_include_directories(${fixtures} PUBLIC ${KS_ROOT})
    target_link_libraries(${fixtures} PUBLIC ${lib} ${A_DEPS} GTest::gtest pthread)
  endif()
  set(unit_files "")
  set(thread_files "")
  set(long_files "")
  foreach(t ${tests})
    get_filename_component(tname ${t} NAME)
    if(tname IN_LIST A_THREADS)
      list(APPEND thread_files ${t})
    elseif(tname IN_LIST A_LONG)
      list(APPEND long_files ${t})
    else()
      list(APPEND unit_files ${t})
    endif()
  endforeach()
  # Test data is found by absolute path: tests run in temporary folders and __FILE__
  # may be relative (ccache base_dir).
  set(common DEPS ${fixtures} ${lib} ${A_DEPS} NEEDS ${A_NEEDS}
      DEFINITIONS KS_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/test")
  if(unit_files)
    set(label unit)
    if(A_UNDEFINED)
      set_property(GLOBAL APPEND PROPERTY KS_UBSAN_TESTS ${lib}_tests)
      set(label unit-ubsan)  # one label: the discovered tests take no label lists
    endif()
    ks_test_program(${lib}_tests LABEL ${label} SOURCES ${unit_files} ${common})
  endif()
  if(thread_files)
    set_property(GLOBAL APPEND PROPERTY KS_THREAD_TESTS ${lib}_thread_tests)
    ks_test_program(${lib}_thread_tests LABEL threads SOURCES ${thread_files} ${common})
  endif()
  if(long_files)
    ks_test_program(${lib}_long_tests LABEL long SOURCES ${long_files} ${common})
  endif()
endfunction()

# ks_fuzzers(lib [DEPS libs...]): one libFuzzer target per fuzz/*_fuzz.cpp, built only
# with KS_FUZZ. Each starts from the seeds "kskit seeds" writes for it (fuzz/seeds/<name>
# in the build) and the hand-written fixtures beside it (fuzz/seeds/<name> in the source),
# with its dictionary fuzz/<name>.dict. tools/fuzz-long runs them for longer.
function(ks_fuzzers lib)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  if(NOT KS_FUZZ)
    return()
  endif()
  file(GLOB targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(f ${targets})
    get_filename_component(name ${f} NAME_WE)
    add_executable(${name} ${f} ${KS_ROOT}/tools/testing/fuzz_init.cpp)
    target_include_directories(${name} PRIVATE ${KS_ROOT})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${lib} ${A_DEPS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    set_property(GLOBAL APPEND PROPERTY KS_FUZZ_TARGETS ${name})
    set(work ${CMAKE_BINARY_DIR}/fuzz/${name}_corpus)
    file(MAKE_DIRECTORY ${work})
    # A target whose seeds are only hand-written still finds the kit's folder.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/seeds/${name})
    set(dict "")
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.dict)
      set(dict -dict=${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.dict)
    endif()
    set(fixtures "")
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/${name})
      set(fixtures ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/${name})
    endif()
    add_test(NAME fuzz_${name}
      COMMAND $<TARGET_FILE:${name}> -max_total_time=${KS_FUZZ_SECONDS} -rss_limit_mb=2048 ${dict}
              ${work} ${CMAKE_BINARY_DIR}/fuzz/seeds/${name} ${fixtures})
    set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz FIXTURES_REQUIRED fuzz_seeds)
  endforeach()
endfunction()

# ks_bench(name SOURCES files... DEPS libs...): a Google Benchmark program.
function(ks_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${KS_ROOT})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# ks_libm_check(name [FOLDERS dirs...] [LIBRARIES libs...] [OBJECTS lib:object...]
# [ALLOW object:function...]): a unit test that fails when those objects call a libm
# transcendental function (see tools/libm_check). FOLDERS takes every project library whose
# folder lies in one of them; OBJECTS names single objects of a library ("vx_math.cpp.o");
# ALLOW lets one object call one function (its float and double forms).
function(ks_libm_check name)
  cmake_parse_arguments(A "" "" "FOLDERS;LIBRARIES;OBJECTS;ALLOW" ${ARGN})
  set(libraries ${A_LIBRARIES})
  get_property(all GLOBAL PROPERTY KS_LIBRARIES)
  foreach(lib ${all})
    get_target_property(dir ${lib} SOURCE_DIR)
    foreach(folder ${A_FOLDERS})
      if(dir STREQUAL "${KS_ROOT}/${folder}" OR dir MATCHES "^${KS_ROOT}/${folder}/")
        list(APPEND libraries ${lib})
      endif()
    endforeach()
  endforeach()
  set(items "")
  foreach(lib ${libraries})
    list(APPEND items "$<TARGET_FILE:${lib}>")
  endforeach()
  foreach(spec ${A_OBJECTS})
    string(REPLACE ":" ";" parts ${spec})
    list(GET parts 0 lib)
    list(GET parts 1 object)
    list(APPEND items "$<TARGET_FILE:${lib}>=${object}")
  endforeach()
  # The objects named one by one stay out of the unity units, so the check still sees them
  # (and only them) as objects of their own.
  set(named "")
  foreach(spec ${A_OBJECTS})  # library:object
    string(REGEX REPLACE "^.*:(.+)\\.o$" "\\1" source ${spec})
    list(APPEND named ${source})
  endforeach()
  foreach(spec ${A_ALLOW})  # object:function
    string(REGEX REPLACE "^(.+)\\.o:.*$" "\\1" source ${spec})
    list(APPEND named ${source})
  endforeach()
  foreach(lib ${libraries} ${all})
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(sources ${lib} SOURCES)
    foreach(src ${sources})
      get_filename_component(base ${src} NAME)
      if(base IN_LIST named)
        set_source_files_properties(${src} DIRECTORY ${dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KS_DEFAULT_TEST_TARGETS ${libraries})
  string(REPLACE ";" "," allow "${A_ALLOW}")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DALLOW=${allow} -P
           ${KS_ROOT}/tools/libm_check/check.cmake ${items})
  set_tests_properties(${name} PROPERTIES LABELS unit)
endfunction()

function(ks_finish)
  # What the default run (labels unit and threads) needs, without the long tests and the
  # benchmarks, which the test command neither runs nor needs.
  get_property(default_tests GLOBAL PROPERTY KS_DEFAULT_TEST_TARGETS)
  list(REMOVE_DUPLICATES default_tests)
  add_custom_target(default_tests)
  add_dependencies(default_tests ${default_tests})
  # Every test program finds the tests' sample data set written (tools/kskit).
  if(TARGET test_sample_data)
    get_property(programs GLOBAL PROPERTY KS_TEST_PROGRAMS)
    foreach(program ${programs})
      add_dependencies(${program} test_sample_data)
    endforeach()
  endif()
  get_property(thread_tests GLOBAL PROPERTY KS_THREAD_TESTS)
  add_custom_target(thread_tests)
  if(thread_tests)
    add_dependencies(thread_tests ${thread_tests})
  endif()
  get_property(ubsan_tests GLOBAL PROPERTY KS_UBSAN_TESTS)
  add_custom_target(ubsan_tests)
  if(ubsan_tests)
    add_dependencies(ubsan_tests ${ubsan_tests})
  endif()
  get_property(fuzz GLOBAL PROPERTY KS_FUZZ_TARGETS)
  add_custom_target(fuzz_targets)
  if(fuzz)
    add_dependencies(fuzz_targets ${fuzz} kskit)
    add_test(NAME fuzz_seeds COMMAND kskit seeds ${CMAKE_BINARY_DIR}/fuzz/seeds)
    set_tests_properties(fuzz_seeds PROPERTIES LABELS fuzz FIXTURES_SETUP fuzz_seeds)
  endif()
endfunction()

# ks_subdirs(dir): adds every folder under dir (one level) that has a CMakeLists.txt.
function(ks_subdirs dir)
  file(GLOB entries LIST_DIRECTORIES true ${KS_ROOT}/${dir}/*)
  list(SORT entries)
  foreach(e ${entries})
    if(IS_DIRECTORY ${e} AND EXISTS ${e}/CMakeLists.txt)
      add_subdirectory(${e})
    endif()
  endforeach()
endfunction()
