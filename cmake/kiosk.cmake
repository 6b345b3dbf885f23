# kiosk_expose_folder(<target>)
# A library's include path names only its own folder and, through its dependencies, theirs: each
# library gets a folder of its own under build/include holding a link to its source folder, so
# "#include "app/..."" from logging fails to compile instead of quietly reaching upwards.
function(kiosk_expose_folder target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  # Under the top build folder even when another project takes this tree in: the compilers' command
  # lines then read as in this tree's own build, and ccache serves one from the other.
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  # Installed, the headers of every library share one folder (cmake/package.cmake).
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>
                             $<INSTALL_INTERFACE:${KIOSK_PACKAGE_INCLUDEDIR}>)
  # The headers are C++20: a user of another standard gets it raised for the files that include them.
  target_compile_features(${target} ${scope} cxx_std_20)
endfunction()

# kiosk_library(<name> [DEPS <targets>...] [PACKAGES <find_package arguments>...])
# One static library per source folder, made of every .cpp in the folder (sub-folders excluded), and
# a component of the installed package; PACKAGES names the system packages its DEPS come from.
function(kiosk_library name)
  cmake_parse_arguments(K "" "" "DEPS;SOURCES;PACKAGES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs} ${K_SOURCES})
  kiosk_expose_folder(${name})
  target_link_libraries(${name} PUBLIC ${K_DEPS})
  kiosk_package_library(${name} DEPS ${K_DEPS} PACKAGES ${K_PACKAGES})
endfunction()

# Headers every test binary of more than three files compiles once, ahead of its sources: GoogleTest
# and the standard headers nearly every test includes.
set(KIOSK_TEST_PRECOMPILED <gtest/gtest.h> <functional> <memory> <string> <vector>)

# kiosk_test(<name> LABEL <label> [DEPS <targets>...] [SOURCES ...] [PRECOMPILE <headers>...])
# A GoogleTest binary made of every .cpp in the current folder unless SOURCES is given;
# each test case becomes one ctest entry carrying the label (unit, firebird, ui, e2e).
# PRECOMPILE adds the heavy headers most of the binary's sources include (its libraries', its
# fixtures') to the ones compiled ahead.
function(kiosk_test name)
  cmake_parse_arguments(K "" "LABEL;TIMEOUT" "DEPS;SOURCES;ENVIRONMENT;PRECOMPILE" ${ARGN})
  if(K_SOURCES)
    set(srcs ${K_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    return()  # a folder whose tests are still to come
  endif()
  if(NOT K_LABEL)
    set(K_LABEL unit)
  endif()
  if(NOT K_TIMEOUT)
    set(K_TIMEOUT 120)
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${K_DEPS} GTest::gmock GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # A binary of a few files spends more on making the precompiled header than it saves.
  list(LENGTH srcs source_count)
  if(source_count GREATER 3)
    target_precompile_headers(${name} PRIVATE ${KIOSK_TEST_PRECOMPILED} ${K_PRECOMPILE})
    # ccache was seen serving such a binary's objects built against older headers of the precompiled
    # set (the compiler's dependency list leaves those headers out), so these compile uncached.
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "")
  endif()
  # The tests' own code is optimized lightly: the libraries they drive are built as users get them,
  # while optimizing test bodies at -O3 took two thirds of a test file's compile time.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # Through a precompiled header GCC 12 no longer takes libstdc++'s inlined string code for a
    # system header's, and reports in it the same impossible sizes it reports as overlap elsewhere
    # (see -Wno-restrict).
    target_compile_options(${name} PRIVATE -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
  endif()
  # Tests through the one Firebird server on 127.0.0.1:3050 run one at a time: some stop and start it.
  set(lock "")
  if(K_LABEL STREQUAL "firebird-server")
    set(lock RESOURCE_LOCK firebird-server)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${K_LABEL} TIMEOUT ${K_TIMEOUT} ${lock} ENVIRONMENT "${K_ENVIRONMENT}")
endfunction()
