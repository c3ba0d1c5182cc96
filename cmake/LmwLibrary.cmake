# One call declares a library of the program: every source below its folder,
# the project's include root, warnings, and a precompiled header.
#
#   lmw_library(NAME common DIR src/common DEPS Qt6::Core ...)
#
# A folder's own pch.h is used as its precompiled header when it exists,
# otherwise cmake/pch_default.h.
function(lmw_library)
  cmake_parse_arguments(L "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE _cpp CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${L_DIR}/*.cpp")
  if(NOT _cpp)
    return()
  endif()
  file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${L_DIR}/*.h")
  set(_target lmw_${L_NAME})
  add_library(${_target} STATIC ${_cpp} ${_hdr})
  target_include_directories(${_target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  lmw_link_optional(${_target} PUBLIC ${L_DEPS})
  lmw_warnings(${_target})
  if(EXISTS "${CMAKE_SOURCE_DIR}/${L_DIR}/pch.h")
    target_precompile_headers(${_target} PRIVATE "${CMAKE_SOURCE_DIR}/${L_DIR}/pch.h")
  else()
    target_precompile_headers(${_target} PRIVATE "${CMAKE_SOURCE_DIR}/cmake/pch_default.h")
  endif()
  set_target_properties(${_target} PROPERTIES AUTOMOC ON)
endfunction()

# Links each dependency; a library of our own (lmw_*) only once it exists.
function(lmw_link_optional target scope)
  foreach(_d ${ARGN})
    if(_d MATCHES "^lmw_")
      target_link_libraries(${target} ${scope} $<TARGET_NAME_IF_EXISTS:${_d}>)
    else()
      target_link_libraries(${target} ${scope} ${_d})
    endif()
  endforeach()
endfunction()

function(lmw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# One test program per folder of tests/: every .cpp below it, the shared test
# main, and the libraries it names. Cases are discovered one by one by CTest.
function(lmw_test)
  cmake_parse_arguments(T "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${T_DIR}/*.cpp"
       "${CMAKE_SOURCE_DIR}/${T_DIR}/*.h")
  if(NOT _src)
    return()
  endif()
  set(_target test_${T_NAME})
  add_executable(${_target} ${_src})
  target_link_libraries(${_target} PRIVATE lmw_testsupport GTest::gtest GTest::gmock)
  lmw_link_optional(${_target} PRIVATE ${T_DEPS})
  target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  lmw_warnings(${_target})
  target_precompile_headers(${_target} PRIVATE "${CMAKE_SOURCE_DIR}/cmake/pch_test.h")
  set_target_properties(${_target} PROPERTIES AUTOMOC ON)
  gtest_discover_tests(${_target}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/${T_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LMW_SOURCE_DIR=${CMAKE_SOURCE_DIR};LMW_BUILD_DIR=${CMAKE_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
