# Warnings for our own code only; libraries from the system stay out of it.
# -Wrestrict is off: GCC 12 reports false overlaps inside libstdc++'s string code at -O2/-O3.
function(vorlash_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-restrict)
endfunction()

# A static library from the .cpp files of the given folders (relative to the source root).
# DIRS are searched recursively, FLAT_DIRS only at their top level.
function(vorlash_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;FLAT_DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_FLAT_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    list(APPEND sources ${stub})
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  vorlash_warnings(${target})
endfunction()

# A GoogleTest executable from the .cpp files of one tests/ folder, registered with CTest.
function(vorlash_test target dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    VORLASH_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VORLASH_BINARY_DIR="${PROJECT_BINARY_DIR}")
  vorlash_warnings(${target})
  # Tests that count allocations replace operator new with malloc; GCC mistakes that for a mismatch.
  target_compile_options(${target} PRIVATE -Wno-mismatched-new-delete)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VORLASH_SOURCE_DIR=${PROJECT_SOURCE_DIR};VORLASH_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
