# Every folder directly under tests/ gives one test executable, <folder>_tests.
# Files named *GLTest.cpp need a display: they go into <folder>_gltests,
# whose tests carry the CTest label "gl".
find_package(GTest REQUIRED)
find_package(X11 REQUIRED)            # GL tests may talk to the X server themselves
include(GoogleTest)

# The tests' own code carries line tables and function names only (-g1),
# where the player's code keeps its full debug information: a failing test's
# backtrace still names each function, file and line, and the tests (their
# tables of cases, the JSON of the games they write, the assertions'
# expansions) compile in about a third less time. -g1 changes no
# instruction, so the tests run the same code as with -g. A publicly linked
# interface library, so that every test target takes it.
add_library(vx_test_options INTERFACE)
target_compile_options(vx_test_options INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1>)

# What the tests share (tests/support/) is built once, as a library every
# test executable links.
file(GLOB support_sources CONFIGURE_DEPENDS tests/support/*.cpp)
add_library(vxtest_support STATIC ${support_sources})
target_link_libraries(vxtest_support PUBLIC vxplayer_core vx::tool_deps GTest::gtest GTest::gmock vx_test_options)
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
    # The player's own process tests look for the player's windows by their
    # titles on the one display: they run one at a time, beside the other
    # tests (their time limits allow for a busy machine). They mostly wait
    # for the player's frames, so they start first, and the rest of the
    # suite runs on the processors they leave.
    set(one_at_a_time "")
    if(area STREQUAL "player")
      set(one_at_a_time RESOURCE_LOCK vx_player_display COST 1000)
    endif()
    gtest_discover_tests(${area}_gltests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES LABELS gl ENVIRONMENT "SDL_AUDIODRIVER=dummy" ${one_at_a_time})
  endif()
endforeach()
