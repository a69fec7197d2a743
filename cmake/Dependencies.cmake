# Third-party libraries, all from Debian packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(GLEW REQUIRED)
find_package(SDL2 REQUIRED)
find_package(msgpack REQUIRED)        # libmsgpack-cxx-dev: target msgpackc-cxx
find_package(box2d REQUIRED)
find_package(pugixml REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
# libzip's CMake package is broken on Debian 12 without its tool packages,
# Bullet ships none that works with imported targets: use pkg-config.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(MOZJS REQUIRED IMPORTED_TARGET mozjs-102)
# mozjs-102.pc names its headers' folder with "-isystem", which the first
# configuration puts among the include folders and every later one among the
# compile options: every compile command changed once, and the first build
# after reconfiguring a build folder compiled everything again. Named as the
# target's include folder (a system one, as it is imported), the commands
# stay the same however often the folder is configured.
pkg_get_variable(MOZJS_INCLUDEDIR mozjs-102 includedir)
set_target_properties(PkgConfig::MOZJS PROPERTIES
  INTERFACE_COMPILE_OPTIONS ""
  INTERFACE_INCLUDE_DIRECTORIES "${MOZJS_INCLUDEDIR}/mozjs-102")
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# libstb-dev ships the stb implementations compiled in one static library.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

add_library(vx_engine_deps INTERFACE)
add_library(vx::engine_deps ALIAS vx_engine_deps)
target_link_libraries(vx_engine_deps INTERFACE
  SDL2::SDL2 PkgConfig::SDL2_MIXER PkgConfig::STB GLEW::GLEW OpenGL::GL
  pugixml::pugixml glm::glm Threads::Threads ${CMAKE_DL_LIBS})

add_library(vx_core_deps INTERFACE)
add_library(vx::core_deps ALIAS vx_core_deps)
target_link_libraries(vx_core_deps INTERFACE
  ZLIB::ZLIB PkgConfig::LIBZIP msgpackc-cxx box2d::box2d PkgConfig::BULLET PkgConfig::MOZJS)
# The mozjs headers must never see -DDEBUG (it changes their ABI).
target_compile_definitions(vx_core_deps INTERFACE MSGPACK_NO_BOOST)

add_library(vx_tool_deps INTERFACE)
add_library(vx::tool_deps ALIAS vx_tool_deps)
target_link_libraries(vx_tool_deps INTERFACE nlohmann_json::nlohmann_json)
