# Warnings for our own code only; libraries from the system stay out of it.
# -Wrestrict is off: GCC 12 reports false overlaps inside libstdc++'s string code at -O2/-O3.
function(vorlash_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-restrict)
endfunction()

# The product's folders, lowest first, as LAYERS at the root lists them.
file(STRINGS ${PROJECT_SOURCE_DIR}/LAYERS VORLASH_LAYERS REGEX "^[a-z_]+$")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LAYERS)

# The include root a folder's code compiles against: links to the folder itself and to every folder
# below it, and nothing else, so an #include of a higher folder does not compile. Returns it in
# `out_var`.
function(vorlash_layer_include_root folder out_var)
  list(FIND VORLASH_LAYERS ${folder} rank)
  if(rank EQUAL -1)
    message(FATAL_ERROR "${folder} is not a folder of LAYERS")
  endif()
  set(root ${PROJECT_BINARY_DIR}/layers/${folder})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(i RANGE ${rank})
    list(GET VORLASH_LAYERS ${i} lower)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${lower} ${root}/${lower} SYMBOLIC)
  endforeach()
  set(${out_var} ${root} PARENT_SCOPE)
endfunction()

# A static library of one product folder from the sources it lists (relative to its CMakeLists).
# DEPS are the libraries of lower folders (and outside libraries) it uses.
function(vorlash_library target)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  vorlash_layer_include_root(${ARG_FOLDER} root)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  vorlash_warnings(${target})
endfunction()

# A GoogleTest executable from the .cpp files of one tests/ folder, registered with CTest.
# COUNTS_ALLOCATIONS links the heap counter of tests/support/allocation_counter.hpp, which replaces
# malloc and operator new for the whole program. SERVICE_DOUBLES binds stand-ins for the outside
# services for the whole program (tests/support/default_services.cpp).
function(vorlash_test target dir)
  cmake_parse_arguments(ARG "COUNTS_ALLOCATIONS;SERVICE_DOUBLES" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(ARG_COUNTS_ALLOCATIONS)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/allocation_counter.cpp)
  endif()
  if(ARG_SERVICE_DOUBLES)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/default_services.cpp)
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    VORLASH_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VORLASH_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Tests that play a lot of the game play less of it where every step runs instrumented.
  if(VORLASH_SANITIZE OR VORLASH_TSAN)
    target_compile_definitions(${target} PRIVATE VORLASH_SANITIZED=1)
  endif()
  vorlash_warnings(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VORLASH_SOURCE_DIR=${PROJECT_SOURCE_DIR};VORLASH_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
