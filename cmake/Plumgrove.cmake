# Shared build rules: warnings as errors on our own code, one precompiled
# header per target for the heavy standard headers, sources found by glob so
# that adding a file never means editing a list.

set(PG_STD_PCH <string> <string_view> <vector> <map> <unordered_map> <memory>
    <functional> <optional> <variant> <algorithm> <chrono> <cstdint>)
set(PG_QT_PCH <QtCore/QString> <QtCore/QByteArray> <QtCore/QObject>)

function(pg_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  # GCC 12 at -O3 reports string copies inlined from libstdc++ as overflowing
  # and overlapping (known false positives of that compiler); later ones do not.
  target_compile_options(${target} PRIVATE
    "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<CONFIG:Release>>:-Wno-stringop-overflow;-Wno-restrict;-Wno-array-bounds>")
endfunction()

# pg_library(name [QT] [DEPS ...] [PRIVATE_DEPS ...] [EXCLUDE file ...])
# Builds a static library of every .cpp under the current folder.
function(pg_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  pg_warnings(${name})
  if(ARG_QT)
    target_precompile_headers(${name} PRIVATE ${PG_STD_PCH} ${PG_QT_PCH})
  else()
    target_precompile_headers(${name} PRIVATE ${PG_STD_PCH})
  endif()
endfunction()

# pg_test(name [DEPS ...] [LABEL label])
# One test executable per folder of tests/, registered test by test with CTest.
function(pg_test name)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE pg_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  pg_warnings(${name})
  target_precompile_headers(${name} PRIVATE ${PG_STD_PCH} <gtest/gtest.h>)
  if(NOT ARG_LABEL)
    set(ARG_LABEL ${name})
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
