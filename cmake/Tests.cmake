# Every folder directly under tests/ gives one test executable, <folder>_tests.
# Files named *GLTest.cpp need a display: they go into <folder>_gltests,
# whose tests carry the CTest label "gl".
find_package(GTest REQUIRED)
find_package(X11 REQUIRED)            # GL tests may talk to the X server themselves
include(GoogleTest)

# What the tests share (tests/support/) is built once, as a library every
# test executable links.
file(GLOB support_sources CONFIGURE_DEPENDS tests/support/*.cpp)
add_library(vxtest_support STATIC ${support_sources})
target_link_libraries(vxtest_support PUBLIC vxplayer_core vx::tool_deps GTest::gtest GTest::gmock)
target_include_directories(vxtest_support PUBLIC tests)
# The folders are named in one file only: a define that names them would
# make every test's compile command differ between clones, and the compiler
# cache would serve another clone none of them.
set_source_files_properties(tests/support/TestPaths.cpp PROPERTIES COMPILE_DEFINITIONS
  "VX_SOURCE_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}\";VX_BINARY_DIR=\"${CMAKE_CURRENT_BINARY_DIR}\"")

file(GLOB VX_TEST_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS tests/*)
foreach(dir ${VX_TEST_DIRS})
  if(NOT IS_DIRECTORY "${dir}")
    continue()
  endif()
  get_filename_component(area "${dir}" NAME)
  if(area STREQUAL "support")
    continue()
  endif()
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(plain_sources ${all_sources})
  set(gl_sources ${all_sources})
  list(FILTER plain_sources EXCLUDE REGEX "GLTest\\.cpp$")
  list(FILTER gl_sources INCLUDE REGEX "GLTest\\.cpp$")

  # CTest names a test as its program does (`Suite.Test`, a table's row
  # `Rows/Suite.Test/Row`, by the suite's own row names): the row's printed
  # parameter is left out of the name.
  if(plain_sources)
    add_executable(${area}_tests ${plain_sources})
    target_link_libraries(${area}_tests PRIVATE vxtest_support vxplayer_startup GTest::gtest_main)
    gtest_discover_tests(${area}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endif()
  if(gl_sources)
    add_executable(${area}_gltests ${gl_sources})
    target_link_libraries(${area}_gltests PRIVATE vxtest_support vxplayer_startup GTest::gtest_main X11::X11)
    # The player's own process tests time its start and end: they run alone.
    set(serial FALSE)
    if(area STREQUAL "player")
      set(serial TRUE)
    endif()
    gtest_discover_tests(${area}_gltests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES LABELS gl ENVIRONMENT "SDL_AUDIODRIVER=dummy" RUN_SERIAL ${serial})
  endif()
endforeach()
