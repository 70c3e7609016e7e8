# Shared build rules: warnings as errors on our own code, one precompiled
# header per target for the heavy standard headers, sources found by glob so
# that adding a file never means editing a list.

set(PG_STD_PCH <string> <string_view> <vector> <map> <unordered_map> <memory>
    <functional> <optional> <variant> <algorithm> <chrono> <cstdint>)
set(PG_QT_PCH <QtCore/QString> <QtCore/QByteArray> <QtCore/QObject>)

# Unity builds: the sources of a target compile a few at a time, each batch one
# unit that includes them, so the headers they share are parsed once a batch.
# A batch holds files of one subsystem only (app/orders, platform/ui...: they
# share the most headers, and a new file moves no other subsystem's batches);
# the units include the sources by their path under the source folder, so
# ccache hits across clones.
set(PG_UNITY_BATCH 12 CACHE STRING "Source files compiled as one unit (1: each alone)")

# pg_sources(target file...): adds the files to the target in unity batches.
function(pg_sources target)
  set(srcs ${ARGN})
  if(PG_UNITY_BATCH LESS 2)
    target_sources(${target} PRIVATE ${srcs})
    return()
  endif()
  list(SORT srcs)
  set(folders "")
  foreach(src IN LISTS srcs)
    get_filename_component(dir ${src} DIRECTORY)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    string(REGEX MATCH "^[^/]+(/[^/]+)?" rel "${rel}")
    string(MAKE_C_IDENTIFIER "f_${rel}" key)
    list(APPEND ${key} ${src})
    list(APPEND folders ${key})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(units "")
  foreach(key IN LISTS folders)
    set(batch "")
    set(n 0)
    set(i 0)
    list(LENGTH ${key} count)
    foreach(src IN LISTS ${key})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      string(APPEND batch "#include \"${rel}\"\n")
      math(EXPR n "${n} + 1")
      math(EXPR i "${i} + 1")
      if(n EQUAL PG_UNITY_BATCH OR i EQUAL count)
        math(EXPR b "(${i} - 1) / ${PG_UNITY_BATCH}")
        string(REGEX REPLACE "^f_" "" name "${key}")
        set(unit ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/${name}_${b}.cpp)
        file(CONFIGURE OUTPUT ${unit} CONTENT "${batch}" @ONLY)
        list(APPEND units ${unit})
        set(batch "")
        set(n 0)
      endif()
    endforeach()
  endforeach()
  target_sources(${target} PRIVATE ${units})
endfunction()

function(pg_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  # Optimising GCC 12 reports string copies inlined from libstdc++ as
  # overflowing and overlapping (known false positives of that compiler, more
  # of them where unity batches inline more); later ones do not.
  target_compile_options(${target} PRIVATE
    "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<NOT:$<CONFIG:Debug>>>:-Wno-stringop-overflow;-Wno-restrict;-Wno-array-bounds>")
endfunction()

# pg_library(name [QT] [DEPS ...] [PRIVATE_DEPS ...] [EXCLUDE file ...] [ALONE file ...])
# Builds a static library of every .cpp under the current folder; ALONE files
# (those with compile settings of their own) stay out of the unity batches.
function(pg_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;PRIVATE_DEPS;EXCLUDE;ALONE" ${ARGN})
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
  set(alone "")
  foreach(file IN LISTS ARG_ALONE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    list(APPEND alone ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_library(${name} STATIC ${alone})
  pg_sources(${name} ${srcs})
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
  add_executable(${name})
  pg_sources(${name} ${srcs})
  target_link_libraries(${name} PRIVATE pg_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  pg_warnings(${name})
  # A test's own code is straight-line checks: optimising it costs a third of
  # the tests' build and saves nothing when they run.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
  # Every test program compiles with the same flags (-fPIC too, which Qt's
  # targets add to those that use them), so the first one's precompiled
  # header serves them all: one build of it instead of one per folder, and a
  # clean build a few gigabytes smaller.
  target_compile_options(${name} PRIVATE -fPIC)
  get_property(pch_owner GLOBAL PROPERTY PG_TEST_PCH_OWNER)
  if(pch_owner)
    target_precompile_headers(${name} REUSE_FROM ${pch_owner})
  else()
    target_precompile_headers(${name} PRIVATE ${PG_STD_PCH} <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY PG_TEST_PCH_OWNER ${name})
  endif()
  if(NOT ARG_LABEL)
    set(ARG_LABEL ${name})
  endif()
  # Listed when ctest starts rather than at build time, so the build never
  # waits for a test program to run.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
