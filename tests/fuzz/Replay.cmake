# Included from tests/CMakeLists.txt: builds the fuzz targets of tests/fuzz
# with clang (a project of its own, in build/fuzz) and makes one test per
# target that replays its corpus under the sanitizers: no search, seconds.
# Without clang++ the replay is skipped, visibly; -DLMW_NO_FUZZ=ON skips it
# on purpose.
file(GLOB _lmw_fuzz_corpora LIST_DIRECTORIES true ${CMAKE_CURRENT_LIST_DIR}/corpus/*)
find_program(LMW_CLANGXX NAMES clang++ clang++-14)
if(LMW_CLANGXX AND NOT LMW_NO_FUZZ)
  # Its compiles share the machine with the main build's: a few jobs.
  set(LMW_FUZZ_JOBS 3 CACHE STRING "parallel compiles of the fuzz build")
  include(ExternalProject)
  ExternalProject_Add(lmw_fuzz
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${LMW_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> -j ${LMW_FUZZ_JOBS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  foreach(_dir IN LISTS _lmw_fuzz_corpora)
    get_filename_component(_t ${_dir} NAME)
    add_test(NAME fuzz.${_t} COMMAND ${CMAKE_BINARY_DIR}/fuzz/${_t} -runs=0 -rss_limit_mb=2048 -timeout=60 ${_dir}
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    set_tests_properties(fuzz.${_t} PROPERTIES TIMEOUT 300 ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1")
  endforeach()
else()
  if(LMW_NO_FUZZ)
    set(_why "LMW_NO_FUZZ is set")
  else()
    set(_why "clang++ not found (scripts/install-deps installs it)")
  endif()
  message(STATUS "lmw: ${_why}: the fuzz targets are not built and their corpora not replayed")
  add_test(NAME fuzz.skipped COMMAND ${CMAKE_COMMAND} -E echo "fuzz: ${_why}: corpora not replayed")
  set_tests_properties(fuzz.skipped PROPERTIES SKIP_REGULAR_EXPRESSION "corpora not replayed")
endif()
