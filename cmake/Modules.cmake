# One static library per engine subsystem folder: scrapline_module(NAME DEPS ...) picks up
# every .cpp in the calling folder; DEPS are the libraries its headers use, PRIVATE_DEPS the
# ones only its sources use. The game is one library of its own (game/CMakeLists.txt). Tests and
# benchmarks use scrapline_test / scrapline_bench and link the libraries they use.
#
# COMPONENTS marks a library whose component classes scene data may name. Each class registers
# itself from a static initializer that no code calls, so a static archive would drop the
# classes a program never names in C++: the archive (NAME_archive) is linked whole, through
# NAME, into every program that links NAME.
function(scrapline_module name)
  cmake_parse_arguments(ARG "COMPONENTS" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  set(lib ${name})
  if(ARG_COMPONENTS)
    set(lib ${name}_archive)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endif()
  add_library(${lib} STATIC ${sources})
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${lib} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  scrapline_warnings(${lib})
endfunction()

# scrapline_test(NAME SOURCES ... LIBS ...): one GoogleTest program, registered with CTest.
function(scrapline_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  scrapline_warnings(${name})
  include(GoogleTest)
  set(properties ENVIRONMENT "SCRAPLINE_DATA_DIR=${PROJECT_SOURCE_DIR}/data")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(EMSCRIPTEN)
    # One node run per program: starting node and the module for every case would cost more
    # than the cases themselves.
    target_link_options(${name} PRIVATE ${SCRAPLINE_WEB_TEST_LINK_OPTIONS})
    add_test(NAME ${name} COMMAND ${SCRAPLINE_NODE} --no-experimental-fetch $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ${properties})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
                 "PACKED_FONT_DIR=${SCRAPLINE_WEB_TEST_FONT_DIR}")
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

function(scrapline_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  scrapline_warnings(${name})
  if(EMSCRIPTEN)
    target_link_options(${name} PRIVATE ${SCRAPLINE_WEB_TEST_LINK_OPTIONS})
  endif()
endfunction()

# Adds every immediate subfolder of the calling folder that has a CMakeLists.txt, in order.
function(scrapline_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
