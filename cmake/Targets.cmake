# Sources are gathered per folder: tests end in _test.cpp, benchmarks in
# _bench.cpp, program entry points in _main.cpp, fuzz harnesses in _fuzz.cpp;
# everything else is library code.
function(quintara_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(FILTER found EXCLUDE REGEX "_(test|bench|main|fuzz)\\.c(pp)?$")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(quintara_glob out dir suffix)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*${suffix})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The sanitizer build's options and its one list of the leaks that system
# libraries make on their own (sanitizer/lsan.supp), linked into every
# program of that build: the game, setup, the tools, the fuzz driver, the
# soak, the tests and the benchmarks (quintara_program), so a sanitizer run
# of any of them reports only leaks of ours. The other builds link none of
# it: they have no sanitizer to read it.
if(QUINTARA_SANITIZE)
  # Read at configure time: an edit of the list configures again at the
  # next build, so it takes effect there.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/sanitizer/lsan.supp)
  file(READ ${CMAKE_SOURCE_DIR}/sanitizer/lsan.supp QUINTARA_LSAN_SUPP)
  configure_file(${CMAKE_SOURCE_DIR}/sanitizer/lsan_suppressions.h.in ${CMAKE_BINARY_DIR}/generated/lsan_suppressions.h)
  add_library(quintara_sanitizer_options OBJECT ${CMAKE_SOURCE_DIR}/sanitizer/sanitizer_options.cpp)
  target_include_directories(quintara_sanitizer_options PRIVATE ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(quintara_sanitizer_options PRIVATE quintara_warnings)
endif()
function(quintara_program target)
  if(QUINTARA_SANITIZE)
    target_link_libraries(${target} PRIVATE quintara_sanitizer_options)
  endif()
endfunction()

# Every test runs headless: offscreen video, silent audio, and the source
# folder at hand for fixtures. Our own test main sets these (see
# test_main.cpp), so a test program started by hand behaves as under ctest.
# GTK tests need an X display (xvfb-run).
# Its objects and the test programs' own pieces are linked into each test
# program themselves, ahead of every library: so the test programs' read of
# a save file (read_fault.cpp), their wall clock (wall_clock_pin.cpp) and
# their showing of a dialog, which then acts on it as a person would
# (dialog_hand.cpp), are the ones they use, and the game's own are never
# linked into them. The pieces are objects of their own: the check of what
# ships reads what each of them defines.
if(QUINTARA_TESTS)
  add_library(quintara_test_main OBJECT ${CMAKE_SOURCE_DIR}/testing/test_main.cpp)
  target_include_directories(quintara_test_main PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(quintara_test_main PRIVATE
    QUINTARA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QUINTARA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(quintara_test_main PUBLIC GTest::gtest PRIVATE quintara_warnings)
  add_library(quintara_test_pieces OBJECT ${CMAKE_SOURCE_DIR}/testing/read_fault.cpp
                                          ${CMAKE_SOURCE_DIR}/testing/wall_clock_pin.cpp ${CMAKE_SOURCE_DIR}/testing/dialog_hand.cpp)
  target_include_directories(quintara_test_pieces PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(quintara_test_pieces PRIVATE PkgConfig::GTK3 quintara_warnings)
endif()

# A test program's files are compiled in batches (one translation unit per
# batch): most of a test file's compile time goes to gtest's and the game's
# headers, read once per batch instead of once per file. A helper of a test
# file therefore needs a name of its own among its folder's tests.
set(QUINTARA_TEST_BATCH 8 CACHE STRING "Test files compiled together (0: a folder's tests at once; 1: one by one)")
function(quintara_test_batches target)
  if(QUINTARA_TEST_BATCH EQUAL 1)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUINTARA_TEST_BATCH})
  # A test file is included by its batch's file, so GCC takes it for a
  # header and warns of fixtures in its anonymous namespace.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# A test program runs as a few processes, each taking every n-th of its
# tests in turn (gtest's shards), not as a process per test: each process
# pays the program's start (the sanitizers' set-up, the drawing device and
# its shaders made afresh), which over some fifteen hundred tests was most
# of a run. Every program passes its tests in one process in any order.
# The larger programs are split so that the shards run side by side.
set(QUINTARA_TEST_SHARDS flow_tests:10 frontend_tests:8 boss_tests:4 stage_tests:3 editor_tests:2 core_tests:2)
function(quintara_test_shards target)
  set(shards 1)
  foreach(entry IN LISTS QUINTARA_TEST_SHARDS)
    string(REPLACE ":" ";" pair ${entry})
    list(GET pair 0 program)
    if(program STREQUAL target)
      list(GET pair 1 shards)
    endif()
  endforeach()
  if(shards EQUAL 1)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(test ${target}.${index}of${shards})
    add_test(NAME ${test} COMMAND ${target})
    set_tests_properties(${test} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# One test program per folder, named <folder>_tests (a folder of tests
# alone, program_tests/, by its own name).
function(quintara_folder_tests dir)
  if(NOT QUINTARA_TESTS)
    return()
  endif()
  quintara_glob(tests ${dir} _test.cpp)
  if(NOT tests)
    return()
  endif()
  string(REPLACE "/" "_" name ${dir})
  string(REGEX REPLACE "_tests$" "" name ${name})
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests PRIVATE ${ARGN} quintara_test_main quintara_test_pieces GTest::gtest GTest::gmock
                                                quintara_warnings)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR})
  quintara_program(${name}_tests)
  quintara_test_batches(${name}_tests)
  quintara_test_shards(${name}_tests)
endfunction()

function(quintara_folder_benchmarks dir)
  if(NOT QUINTARA_BENCHMARKS)
    return()
  endif()
  quintara_glob(benches ${dir} _bench.cpp)
  if(NOT benches)
    return()
  endif()
  string(REPLACE "/" "_" name ${dir})
  add_executable(${name}_bench ${benches})
  target_link_libraries(${name}_bench PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main quintara_warnings)
  target_include_directories(${name}_bench PRIVATE ${CMAKE_SOURCE_DIR})
  quintara_program(${name}_bench)
endfunction()

# A static library of the given sources, seen from the source folder.
function(quintara_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
