# One static library per subsystem folder: scrapline_module(NAME DEPS ...) picks up every
# .cpp in the calling folder. Tests and benchmarks use scrapline_test / scrapline_bench.

function(scrapline_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    set_property(GLOBAL APPEND PROPERTY SCRAPLINE_MODULES ${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    scrapline_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

function(scrapline_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  scrapline_warnings(${name})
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

# Links every subsystem library into `target`, each archive whole: components register
# themselves by name for scene data, and a registration nobody calls would otherwise be
# dropped by the linker. The archives then follow normally for their own dependencies.
function(scrapline_link_all_modules target)
  get_property(modules GLOBAL PROPERTY SCRAPLINE_MODULES)
  list(PREPEND modules scrapline_engine_core)
  set(archives)
  foreach(module ${modules})
    list(APPEND archives "$<TARGET_FILE:${module}>")
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${archives} -Wl,--no-whole-archive
                        ${modules})
  add_dependencies(${target} ${modules})
endfunction()
