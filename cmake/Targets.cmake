# Sources are gathered per folder: tests end in _test.cpp, benchmarks in
# _bench.cpp, program entry points in _main.cpp; everything else is library code.
function(quintara_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(FILTER found EXCLUDE REGEX "_(test|bench|main)\\.c(pp)?$")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(quintara_glob out dir suffix)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*${suffix})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every test runs headless: offscreen video, silent audio, and the source
# folder at hand for fixtures. GTK tests need an X display (xvfb-run).
set(QUINTARA_TEST_ENV
  "SDL_VIDEODRIVER=offscreen"
  "SDL_AUDIODRIVER=dummy"
  "QUINTARA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  "QUINTARA_BINARY_DIR=${CMAKE_BINARY_DIR}"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# One test program per folder, named <folder>_tests.
function(quintara_folder_tests dir)
  if(NOT QUINTARA_TESTS)
    return()
  endif()
  quintara_glob(tests ${dir} _test.cpp)
  if(NOT tests)
    return()
  endif()
  string(REPLACE "/" "_" name ${dir})
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock quintara_warnings)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR})
  gtest_discover_tests(${name}_tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${QUINTARA_TEST_ENV}"
    DISCOVERY_TIMEOUT 60)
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
endfunction()

# A folder whose code has not come yet still gives a library to link.
function(quintara_add_library name)
  set(srcs ${ARGN})
  if(NOT srcs)
    file(WRITE ${CMAKE_BINARY_DIR}/empty_${name}.cpp "// ${name} has no code yet\n")
    set(srcs ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
